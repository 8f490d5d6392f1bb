/*
 * Turns six MAC bytes into twelve upper-case hexadecimal digits and back, two digits per byte with
 * the high half first; parsing gives nullopt for any text of the wrong length or with a non-digit.
 */
#include "wire/mac_text.h"

#include "wire/hex_digit.h"

namespace tarvo::wire {

std::string MacText(std::span<const std::uint8_t, kMacBytes> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(kMacChars);
  for (std::uint8_t b : bytes) {
    // The high half picks the first digit: 0xA1 >> 4 is 10, giving 'A', then 0xA1 & 0x0F is 1,
    // giving '1'.
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 0x0F]);
  }
  return text;
}

std::optional<MacBytes> ParseMacText(std::string_view text) {
  if (text.size() != kMacChars) return std::nullopt;
  MacBytes bytes{};
  for (std::size_t i = 0; i < kMacBytes; ++i) {
    const int high = HexDigitValue(text[2 * i]);
    const int low = HexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>((high << 4) | low);
  }
  return bytes;
}

}  // namespace tarvo::wire
