/*
 * Checks UTF-8 text against a device character set by decoding one code point at a time and
 * stopping at the first one the set lacks, and names a code point as "U+" hex so it can be printed
 * in a message.
 */
#include "protocol/text_charset.h"

#include <cstdio>

namespace tarvo::protocol {
namespace {

bool Holds(TextCharset charset, char32_t c) {
  switch (charset) {
    case TextCharset::kPrintableAscii:
      return c >= 0x20 && c <= 0x7E;
    case TextCharset::kHexDigits:
      return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
  }
  // Reached only for a value outside the enum's cases, which then holds no character.
  return false;
}

// The code point at `i`, and the bytes it takes; a byte that begins no
// well-formed sequence is U+FFFD, one byte long.
char32_t Decode(std::string_view utf8, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(utf8[i++]);
  if (lead < 0x80) return lead;
  // The lead byte gives the count of continuation bytes, e.g. 0xC3 gives 1. A stray continuation
  // byte (0x80 to 0xBF) gives 0.
  const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (more == 0 || lead > 0xF4) return 0xFFFD;
  // The lead keeps only its payload bits: 0xC3 & 0x1F = 0x03. With continuation 0xA9 this becomes
  // (0x03 << 6) | 0x29 = 0xE9.
  char32_t c = lead & (0x3F >> more);
  for (int n = 0; n < more; ++n) {
    // On a missing or bad continuation byte, `i` is left on it, so the next call decodes it as a
    // new lead.
    if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) return 0xFFFD;
    c = (c << 6) | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
  }
  return c;
}

}  // namespace

std::optional<char32_t> FirstCharOutside(TextCharset charset, std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = Decode(utf8, i);
    // U+FFFD lies in neither set, so any malformed byte is reported here.
    if (!Holds(charset, c)) return c;
  }
  return std::nullopt;
}

std::string CharName(char32_t c) {
  char name[16];
  // At least four hex digits, so 0x0D gives "U+000D" and 0x1F600 gives "U+1F600".
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

}  // namespace tarvo::protocol
