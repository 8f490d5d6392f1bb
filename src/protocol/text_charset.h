// The characters the device takes in a text setting. It stores printable
// ASCII and refuses anything else (a line break, an escape, a letter beyond
// ASCII) only once the request has gone out, so every sender checks first.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvo::protocol {

enum class TextCharset {
  kPrintableAscii,  // 0x20 (space) to 0x7E (~)
  kHexDigits,       // 0-9, A-F, a-f
};

// The first character of a UTF-8 text that `charset` does not hold, as a
// code point (U+FFFD for a byte that is not UTF-8); nullopt when all are in it.
std::optional<char32_t> FirstCharOutside(TextCharset charset, std::string_view utf8);

// "U+000D": a character named so that it can be printed whatever it is.
std::string CharName(char32_t c);

}  // namespace tarvo::protocol
