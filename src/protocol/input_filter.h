// The live input filters: on every change of a filtered edit (typing, pasting
// or an operation placing text) the last character is removed while the
// edit's rule rejects the text. Each edit's filter is part of its row in the
// control table; the window and the in-memory form both run it from there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/form.h"
#include "protocol/setting_bounds.h"

namespace tarvo::protocol {

enum class FilterRule {
  kNone,
  kPhoneChars,  // the last character must be a decimal digit or "+"
  kHexDigits,   // the last character must be a hexadecimal digit
  kAtMost,      // the text's value (as a typed number) must not exceed `max`
};

struct InputFilter {
  FilterRule rule = FilterRule::kNone;
  std::int64_t max = 0;

  constexpr bool active() const { return rule != FilterRule::kNone; }
};

namespace filter {
inline constexpr InputFilter kPhoneChars{FilterRule::kPhoneChars};
inline constexpr InputFilter kHexDigits{FilterRule::kHexDigits};
// Typing stops at the top of the setting's own range.
constexpr InputFilter AtMost(Range range) {
  return {FilterRule::kAtMost, range.max};
}
}  // namespace filter

// The text left after `filter` has run on it.
std::string ApplyInputFilter(const InputFilter& filter, std::string_view text);
// The same with the filter of control `id`; a control without one keeps the text.
std::string ApplyInputFilter(ControlId id, std::string_view text);
bool HasInputFilter(ControlId id);

}  // namespace tarvo::protocol
