#include "sys/shown_text.h"

#include <cstdint>
#include <iterator>

namespace tarvo::sys {
namespace {

// The length of the valid UTF-8 sequence at the start of `text` and the code
// point it encodes; 0 when the first byte starts none (a stray continuation
// byte, an over-long form, a surrogate, beyond U+10FFFF, cut short).
std::size_t Utf8Sequence(std::string_view text, char32_t& code) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  // Per length: the lead byte's marker bits, its value bits, the least code
  // point that needs this length.
  struct Form {
    std::uint8_t mask, marker, bits;
    char32_t min;
  };
  static constexpr Form kForms[] = {{0x80, 0x00, 0x7F, 0x0},
                                    {0xE0, 0xC0, 0x1F, 0x80},
                                    {0xF0, 0xE0, 0x0F, 0x800},
                                    {0xF8, 0xF0, 0x07, 0x10000}};
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  while (length < std::size(kForms) && (lead & kForms[length].mask) != kForms[length].marker) {
    ++length;
  }
  if (length == std::size(kForms)) return 0;
  const Form& form = kForms[length];
  ++length;
  code = lead & form.bits;
  const char32_t min = form.min;
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool IsControl(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

void AppendEscaped(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    out += "\\x";
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
  }
}

}  // namespace

std::string ShownText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    char32_t code = 0;
    const std::size_t length = Utf8Sequence(text, code);
    const std::size_t taken = length == 0 ? 1 : length;
    if (length == 0 || IsControl(code)) {
      AppendEscaped(out, text.substr(0, taken));
    } else {
      out.append(text.substr(0, taken));
    }
    text.remove_prefix(taken);
  }
  return out;
}

bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    char32_t code = 0;
    const std::size_t length = Utf8Sequence(text, code);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

bool ShowsExactly(std::string_view text) {
  return ShownText(text) == text;
}

}  // namespace tarvo::sys
