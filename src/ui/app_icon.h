// The program's icon, drawn from its SVG at the sizes desktops ask for, and
// the rest of what the desktop knows the program by.
#pragma once

#include <QIcon>

namespace tarvo::ui {

QIcon AppIcon();

// The application's name, its desktop entry and its icon; after the
// QApplication is made, before the window.
void SetApplicationIdentity();

}  // namespace tarvo::ui
