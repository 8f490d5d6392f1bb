// The value-holding controls of the main window: edits, checkboxes and
// drop-down lists, each with its name for files and scripts, its caption,
// kind, typing limit, style, list rows and live input filter. A setting's
// controls are defined in its row of the setting table (setting_row.h); the
// window, the in-memory form, the command line and the profiles all read
// them from here.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/form.h"
#include "protocol/input_filter.h"
#include "protocol/setting_bounds.h"
#include "protocol/text_charset.h"

namespace tarvo::protocol {

enum class ControlKind { kEdit, kCheckbox, kList };

// Edit styles; a typing limit binds the keyboard only, never an operation.
namespace style {
inline constexpr unsigned kDigits = 1;    // accepts only digits while typing
inline constexpr unsigned kUpper = 2;     // typed letters become upper case
inline constexpr unsigned kReadOnly = 4;  // cannot be typed into
inline constexpr unsigned kScroll = 8;    // scrolls horizontally while typing
}  // namespace style

// The operations that read a control's value from the device and write it
// back, with the index of one that serves several settings. A read-only value
// has no `set`; a control with neither stands for nothing in the device.
struct SettingOperations {
  std::string_view get{};
  std::string_view set{};
  int index = 0;
};

// What the device takes whole as a control's value, beyond what the kind and
// the input filter say. The Set operations apply these limits to whatever a
// control holds; values that come from outside the window (profiles) are
// checked against them before anything is sent.
struct ValueRule {
  bool number = false;  // an edit holding a decimal number within `range`
  Range range{};
  std::size_t maxChars = 0;    // a text: the most characters sent whole (0: never sent)
  std::size_t exactChars = 0;  // a text the device takes only at this length
  int firstRow = 1;            // a list: the rows from here to the last are values
  // A text: the characters the device takes (hex digits where the input
  // filter allows only those).
  TextCharset charset = TextCharset::kPrintableAscii;
};

// Marks a caption the window translates, in the translation's context, for
// lupdate (which reads it as QT_TRANSLATE_NOOP); to the compiler it is the
// text alone, so this layer needs nothing of Qt.
#define TARVO_TRANSLATE_NOOP(context, text) text

struct ControlDefinition {
  ControlId id = 0;
  // Stable name for files and scripts, grouped like the window's pages, in
  // lower case: "lora.dev_eui", "sensors.immobility.t1_s", "ble.siz_tags[0]".
  std::string_view key{};
  ControlKind kind = ControlKind::kEdit;
  // A checkbox's own text (UTF-8), in Russian: the window shows it in the
  // language chosen, as marked with TARVO_TRANSLATE_NOOP. Edits and lists
  // have none: the label beside them belongs to the page layout.
  std::string_view caption{};
  int typingLimit = 0;              // edits; 0 = the control's default
  unsigned style = 0;               // edits; style:: bits
  std::vector<std::string> rows{};  // lists: row 0 is a single blank, "no value"
  int initialSelection = -1;        // lists, after start-up; -1 = none
  InputFilter filter{};             // edits
  SettingOperations setting{};
  ValueRule value{};
};

// Every value-holding control, in ascending id order.
std::span<const ControlDefinition> ControlInventory();
const ControlDefinition* FindControl(ControlId id);
const ControlDefinition* FindControlByKey(std::string_view key);

}  // namespace tarvo::protocol
