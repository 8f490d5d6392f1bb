// The device speaks single-byte text (Latin-1, of which it uses ASCII); the
// controls hold UTF-8. These convert between the two without ever altering a
// character silently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvo::protocol {

// The first `maxChars` characters of a UTF-8 text (fewer when it is shorter).
std::string FirstChars(std::string_view utf8, std::size_t maxChars);
// Characters, not bytes, of a UTF-8 text.
std::size_t CharCount(std::string_view utf8);
// The bytes to send: nullopt when a character has no single-byte form (or
// the text is not valid UTF-8).
std::optional<std::string> ToDeviceText(std::string_view utf8);
// Received bytes as UTF-8, up to the first zero byte.
std::string FromDeviceText(std::span<const std::uint8_t> bytes);

// Characters a Set reads from a MAC edit; more than 12 is a length error.
inline constexpr std::size_t kMacReadLimit = 15;

}  // namespace tarvo::protocol
