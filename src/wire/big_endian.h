// Numbers of 16 and 32 bits travel high byte first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tarvo::wire {

// The number in 1 to 4 bytes, high byte first.
constexpr std::uint32_t BigEndian(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (std::uint8_t b : bytes) value = (value << 8) | b;
  return value;
}

// Writes `value` into `out`, high byte first, in out.size() bytes (1 to 4);
// higher bytes that do not fit are dropped.
constexpr void PutBigEndian(std::uint32_t value, std::span<std::uint8_t> out) {
  for (std::size_t i = out.size(); i-- > 0; value >>= 8) out[i] = static_cast<std::uint8_t>(value);
}

// `value` as N bytes, high byte first.
template <std::size_t N>
constexpr std::array<std::uint8_t, N> BigEndianBytes(std::uint32_t value) {
  static_assert(N >= 1 && N <= 4);
  std::array<std::uint8_t, N> bytes{};
  PutBigEndian(value, bytes);
  return bytes;
}

}  // namespace tarvo::wire
