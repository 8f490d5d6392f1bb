// The window's writes of chosen settings, each recorded in the device
// history as its own kind of event.
#pragma once

namespace tarvo::ui {

enum class ChosenWrite {
  kChanged,   // "Записать изменённые"
  kSelected,  // the comparison's "Записать выбранные"
};

}  // namespace tarvo::ui
