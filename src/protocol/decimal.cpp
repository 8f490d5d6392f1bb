/*
 * Parses in a single left-to-right scan with no failure path, so any text yields some int64 value.
 */
#include "protocol/decimal.h"

#include <limits>

namespace tarvo::protocol {

std::int64_t ParseDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    // This tests whether value * 10 + digit would pass the limit; once the value is held at kLimit
    // it stays there, so an overlong "-…" input gives -kLimit.
    value = value > (kLimit - digit) / 10 ? kLimit : value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace tarvo::protocol
