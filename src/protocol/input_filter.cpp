#include "protocol/input_filter.h"

#include "protocol/control_inventory.h"
#include "protocol/decimal.h"
#include "wire/hex_digit.h"

namespace tarvo::protocol {
namespace {

// Only the last character, or the value as a whole, is judged: a character
// in the middle or a sign is left to the Set operations' own checks.
bool Rejects(const InputFilter& filter, std::string_view text) {
  const char last = text.back();
  switch (filter.rule) {
    case FilterRule::kNone:
      return false;
    case FilterRule::kPhoneChars:
      return !((last >= '0' && last <= '9') || last == '+');
    case FilterRule::kHexDigits:
      return !wire::IsHexDigit(last);
    case FilterRule::kAtMost:
      return ParseDecimal(text) > filter.max;
  }
  return false;
}

// Drops the last UTF-8 character.
void DropLastChar(std::string& text) {
  std::size_t i = text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  text.erase(i);
}

const InputFilter* FilterOf(ControlId id) {
  const ControlDefinition* control = FindControl(id);
  return control && control->filter.active() ? &control->filter : nullptr;
}

}  // namespace

std::string ApplyInputFilter(const InputFilter& filter, std::string_view text) {
  std::string out(text);
  while (!out.empty() && Rejects(filter, out)) DropLastChar(out);
  return out;
}

std::string ApplyInputFilter(ControlId id, std::string_view text) {
  const InputFilter* filter = FilterOf(id);
  return filter ? ApplyInputFilter(*filter, text) : std::string(text);
}

bool HasInputFilter(ControlId id) {
  return FilterOf(id) != nullptr;
}

}  // namespace tarvo::protocol
