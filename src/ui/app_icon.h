// The program's icon, drawn from its SVG at the sizes desktops ask for.
#pragma once

#include <QIcon>

namespace tarvo::ui {

QIcon AppIcon();

}  // namespace tarvo::ui
