// The value-holding controls of the main window: edits, checkboxes and
// drop-down lists, with their typing limits, styles and list rows. The window
// and the in-memory form are both built from this one table.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "protocol/form.h"

namespace tarvo::protocol {

enum class ControlKind { kEdit, kCheckbox, kList };

// Edit styles; a typing limit binds the keyboard only, never an operation.
namespace style {
inline constexpr unsigned kDigits = 1;    // accepts only digits while typing
inline constexpr unsigned kUpper = 2;     // typed letters become upper case
inline constexpr unsigned kReadOnly = 4;  // cannot be typed into
inline constexpr unsigned kScroll = 8;    // scrolls horizontally while typing
}  // namespace style

struct ControlDefinition {
  ControlId id;
  ControlKind kind;
  int typingLimit = 0;  // edits; 0 = the control's default
  unsigned style = 0;
  std::vector<std::string> rows;  // lists: row 0 is a single blank, "no value"
  int initialSelection = -1;      // lists; -1 = none
};

// Every value-holding control, in ascending id order.
std::span<const ControlDefinition> ControlInventory();
const ControlDefinition* FindControl(ControlId id);

}  // namespace tarvo::protocol
