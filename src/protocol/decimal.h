// Typed numbers: leading blanks, an optional sign, then decimal digits up to
// the first other character; no digits reads as 0. A number too large for any
// bound is held at the int64 limit, so it fails every range check instead of
// wrapping into range.
#pragma once

#include <cstdint>
#include <string_view>

namespace tarvo::protocol {

std::int64_t ParseDecimal(std::string_view text);

}  // namespace tarvo::protocol
