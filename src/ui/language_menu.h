// The submenu of "Язык / Language": every language by its own name, the one
// shown checked. A choice applies at once, without a restart, and is
// remembered for the next start. The entries are named by their codes
// (objectName "ru", "en").
#pragma once

#include <QMenu>

#include "ui/language.h"

namespace tarvo::ui {

// `languages` outlives the menu.
QMenu* MakeLanguageMenu(LanguageSwitch& languages, QWidget* parent);

}  // namespace tarvo::ui
