/*
 * Decides whether a profile value is one a control would hold on the device, by the control's
 * kind. Checkboxes take booleans, and lists take the text of a row at or after the list's first
 * usable row. Number edits take an integer in the edit's range. Text edits are upper-cased where
 * the edit does so, then checked for Latin-1, the input filter, exact or maximum length, and
 * charset. Each check returns the value as the device would show it, or a Fail carrying the reason
 * in words.
 */
#include "profile/value_check.h"

#include <algorithm>
#include <cstdint>

#include "profile/profile_values.h"
#include "profile/profile_words.h"
#include "protocol/device_text.h"
#include "protocol/input_filter.h"
#include "protocol/text_charset.h"

namespace tarvo::profile {
namespace {

using protocol::ControlDefinition;
using protocol::ControlKind;

// The texts a list takes as values, for a message.
std::string ListChoices(const ControlDefinition& list) {
  // Rows before firstRow are not offered. With rows "", "A", "B", "C" and firstRow 1, count is 3
  // and the text is "one of " followed by the three quoted rows; a single choice drops "one of ".
  const auto first = static_cast<std::size_t>(list.value.firstRow);
  const std::size_t count = list.rows.size() - first;
  if (count > 6) {
    return "one of " + Quoted(list.rows[first]) + " to " + Quoted(list.rows.back());
  }
  std::string text = count == 1 ? "" : "one of ";
  for (std::size_t r = first; r < list.rows.size(); ++r) {
    if (r > first) text += ", ";
    text += Quoted(list.rows[r]);
  }
  return text;
}

// Text as typing it into the edit would leave it: letters in upper case
// where the edit turns them so, and each character offered to its input
// filter in turn.
std::string Typed(const ControlDefinition& edit, std::string_view text) {
  std::string typed;
  // Steps one UTF-8 character at a time, a lead byte plus its 10xxxxxx continuation bytes, and
  // runs the filter over the whole text so far after each, so the result differs from the input
  // whenever the filter changes anything on the way.
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = i + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    typed.append(text.substr(i, end - i));
    typed = protocol::ApplyInputFilter(edit.filter, typed);
    i = end;
  }
  return typed;
}

// Only ASCII letters change; the bytes of multibyte characters are left as they are.
std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string FilterWords(const protocol::InputFilter& filter) {
  switch (filter.rule) {
    case protocol::FilterRule::kHexDigits:
      return "may hold only hexadecimal digits (0-9, A-F)";
    case protocol::FilterRule::kPhoneChars:
      return "may hold only digits and \"+\"";
    default:
      return "holds characters the field does not take";
  }
}

using Checked = sys::Result<Json, std::string>;

Checked Refuse(std::string reason) {
  return sys::Fail(std::move(reason));
}

Checked CheckNumber(const ControlDefinition& edit, const Json& value) {
  // Null stands for no value and passes unchanged.
  if (value.is_null()) return value;
  if (!value.is_number_integer()) return Refuse("expected a whole number or null");
  const protocol::Range range = edit.value.range;
  // A number beyond what int64 holds is beyond every range.
  const bool huge = value.is_number_unsigned() &&
                    value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX);
  // The int64 conversion is reached only when `huge` is false, through the short-circuit.
  const bool inRange = !huge && range.Holds(value.get<std::int64_t>());
  if (!inRange) {
    return Refuse(value.dump() + " is out of range: " + std::to_string(range.min) + " to " +
                  std::to_string(range.max));
  }
  return value;
}

Checked CheckText(const ControlDefinition& edit, const Json& value) {
  if (!value.is_string()) return Refuse("expected text");
  std::string text = value.get<std::string>();
  // Upper-casing comes first, so on an upper-case edit "ab" is checked, and returned, as "AB".
  if (edit.style & protocol::style::kUpper) text = UpperCase(std::move(text));
  // A setting whose set name is empty, or an empty text, gets none of the checks below.
  if (edit.setting.set.empty() || text.empty()) return Json(text);
  if (!protocol::ToDeviceText(text)) {
    return Refuse("holds characters the device cannot store (it takes Latin-1 only)");
  }
  const std::size_t chars = protocol::CharCount(text);
  const auto& rule = edit.value;
  // Typing a text costs time by its length squared: one longer than any the
  // field holds is refused for its length before it is typed.
  const bool overlong = chars > std::max(rule.maxChars, rule.exactChars);
  // An overlong text skips the filter and is refused for its length below.
  if (!overlong && Typed(edit, text) != text) return Refuse(FilterWords(edit.filter));
  // An exactChars of zero asks for no exact length.
  if (rule.exactChars != 0 && chars != rule.exactChars) {
    return Refuse("must be " + std::to_string(rule.exactChars) + " characters long, not " +
                  std::to_string(chars));
  }
  if (chars > rule.maxChars) {
    return Refuse("is " + std::to_string(chars) + " characters long; the device takes " +
                  std::to_string(rule.maxChars) + " at most");
  }
  if (const auto c = protocol::FirstCharOutside(rule.charset, text)) {
    return Refuse("character " + protocol::CharName(*c) + " is not allowed");
  }
  return Json(text);
}

Checked CheckListRow(const ControlDefinition& list, const Json& value) {
  if (value.is_null()) return value;
  if (!value.is_string()) return Refuse("expected " + ListChoices(list) + ", or null");
  const std::string text = value.get<std::string>();
  // The search starts at row 1, so row 0 never matches. A text matching a row before firstRow is
  // refused with the rows it may use instead.
  const auto row = std::find(list.rows.begin() + 1, list.rows.end(), text);
  if (row == list.rows.end()) return Refuse(Quoted(text) + " is not " + ListChoices(list));
  if (row - list.rows.begin() < list.value.firstRow) {
    return Refuse("the device takes " + ListChoices(list) + ", not " + Quoted(text));
  }
  return value;
}

}  // namespace

sys::Result<Json, std::string> CheckValue(const ControlDefinition& control, const Json& value) {
  switch (control.kind) {
    case ControlKind::kCheckbox:
      if (!value.is_boolean()) return Refuse("expected true or false");
      return value;
    case ControlKind::kList:
      return CheckListRow(control, value);
    case ControlKind::kEdit:
      return IsNumberEdit(control) ? CheckNumber(control, value) : CheckText(control, value);
  }
  // Reached only for a kind outside the three cases above.
  return Refuse("unknown kind of control");
}

}  // namespace tarvo::profile
