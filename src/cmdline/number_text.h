// Reading numbers and separated fields out of command-line words, for the
// command line and the simulator alike.
#pragma once

#include <charconv>
#include <string_view>
#include <vector>

#include "sys/result.h"

namespace tarvo::cmdline {

enum class NumberProblem {
  kNotANumber,  // empty, a sign T cannot take, or anything but digits
  kOutOfRange,  // digits only, but too many for T
};

// The whole text as a number of type T (decimal unless `base` says
// otherwise; base 16 also takes a "0x" prefix).
template <typename T>
sys::Result<T, NumberProblem> ParseNumber(std::string_view text, int base = 10) {
  if (base == 16 && (text.starts_with("0x") || text.starts_with("0X"))) text.remove_prefix(2);
  T value{};
  const char* last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(text.data(), last, value, base);
  if (text.empty() || end != last) return NumberProblem::kNotANumber;
  if (ec == std::errc::result_out_of_range) return NumberProblem::kOutOfRange;
  if (ec != std::errc()) return NumberProblem::kNotANumber;
  return value;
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

}  // namespace tarvo::cmdline
