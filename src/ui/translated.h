// Texts kept in tables (the menu, the pages, the dialogs' captions, the
// checkboxes of the control table) are written in Russian and marked where
// they are written with QT_TRANSLATE_NOOP(context, text), so that lupdate
// collects them; the code that shows them translates them in the same
// context, here. A text of a Q_OBJECT class goes through its own tr().
#pragma once

#include <QCoreApplication>
#include <QString>
#include <string>
#include <string_view>

namespace tarvo::ui {

// The contexts of the tables, as their QT_TRANSLATE_NOOP marks name them.
namespace text_context {
inline constexpr char kMenu[] = "Menu";              // menu_table.cpp
inline constexpr char kPages[] = "Pages";            // window_layout.*
inline constexpr char kControls[] = "Controls";      // protocol's control table
inline constexpr char kPortDialog[] = "PortDialog";  // port_dialog.h
inline constexpr char kAboutBox[] = "AboutBox";      // about_box.cpp
}  // namespace text_context

// `text` in the language shown; itself when it has no translation.
inline QString Translated(const char* context, std::string_view text) {
  if (text.empty()) return {};
  return QCoreApplication::translate(context, std::string(text).c_str());
}

}  // namespace tarvo::ui
