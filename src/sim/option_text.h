// Reading the simulator's option values: numbers and separated fields.
#pragma once

#include <charconv>
#include <string_view>
#include <vector>

namespace tarvo::sim {

// The whole text as a number of type T; base 16 also takes a "0x" prefix.
template <typename T>
bool ParseNumber(std::string_view text, T& out, int base = 10) {
  if (base == 16 && (text.starts_with("0x") || text.starts_with("0X"))) text.remove_prefix(2);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
  return ec == std::errc() && end == text.data() + text.size();
}

// "a:b:c" into its fields; an empty field stays an empty field.
inline std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto at = text.find(sep);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

}  // namespace tarvo::sim
