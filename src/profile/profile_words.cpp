/*
 * Formats keys, values and outcomes for messages and diffs, using JSON's own writer so that
 * quoting and escapes match the file.
 */
#include "profile/profile_words.h"

namespace tarvo::profile {

std::string ShowValue(const Json& value) {
  // Invalid UTF-8 in a string is replaced rather than throwing.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Quoted(std::string_view text) {
  return Json(std::string(text)).dump();
}

std::string KeyList(const std::vector<const protocol::ControlDefinition*>& controls) {
  std::string text;
  for (const auto* control : controls) {
    if (!text.empty()) text += ", ";
    text += control->key;
  }
  return text;
}

std::string OutcomeWords(protocol::Outcome outcome) {
  std::string line(protocol::OutcomeLine(outcome));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

}  // namespace tarvo::profile
