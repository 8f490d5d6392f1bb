/*
 * Converts between the form's UTF-8 and the device's one-byte-per-character text, where each byte
 * is a Latin-1 code point. Characters are counted and cut by skipping continuation bytes, so a
 * multi-byte character is never split.
 */
#include "protocol/device_text.h"

namespace tarvo::protocol {
namespace {

bool IsContinuation(unsigned char c) {
  // UTF-8 continuation bytes have the form 10xxxxxx.
  return (c & 0xC0) == 0x80;
}

}  // namespace

std::string FirstChars(std::string_view utf8, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (IsContinuation(static_cast<unsigned char>(utf8[i]))) continue;
    // The cut falls before the lead byte of character maxChars + 1; a maxChars of 0 gives "".
    if (chars == maxChars) return std::string(utf8.substr(0, i));
    ++chars;
  }
  return std::string(utf8);
}

std::size_t CharCount(std::string_view utf8) {
  std::size_t chars = 0;
  // Only lead bytes are counted, so "Aé" (bytes 41 C3 A9) counts 2.
  for (char c : utf8) chars += IsContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
  return chars;
}

std::optional<std::string> ToDeviceText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size() &&
               IsContinuation(static_cast<unsigned char>(utf8[i + 1]))) {
      // U+0080..U+00FF, the upper half of Latin-1.
      const auto next = static_cast<unsigned char>(utf8[++i]);
      // For example, é arrives as C3 A9: (0x03 << 6) | 0x29 gives 0xE9.
      out.push_back(static_cast<char>(((c & 0x03) << 6) | (next & 0x3F)));
    } else {
      // Any other non-ASCII byte, such as a three-byte character or a stray continuation byte,
      // fails the whole text.
      return std::nullopt;
    }
  }
  return out;
}

std::string FromDeviceText(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (std::uint8_t b : bytes) {
    if (b == 0) break;
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
    } else {
      // This is the inverse of ToDeviceText: byte 0xE9 becomes C3 A9.
      out.push_back(static_cast<char>(0xC0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return out;
}

}  // namespace tarvo::protocol
