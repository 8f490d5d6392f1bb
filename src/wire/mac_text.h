// BLE MAC addresses: 12 upper-case hexadecimal digits in the controls, six
// bytes most significant first on the wire.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvo::wire {

inline constexpr std::size_t kMacBytes = 6;
inline constexpr std::size_t kMacChars = 12;
using MacBytes = std::array<std::uint8_t, kMacBytes>;

// "A1B2C3D4E5F6" for the bytes A1 B2 C3 D4 E5 F6.
std::string MacText(std::span<const std::uint8_t, kMacBytes> bytes);

// The bytes of a typed MAC, digits of either case. Only a text of exactly 12
// hexadecimal digits is an address: a sign, a "0x" prefix, a blank or any
// other character anywhere gives nullopt, so a pasted near-miss is never sent
// as some other address.
std::optional<MacBytes> ParseMacText(std::string_view text);

}  // namespace tarvo::wire
