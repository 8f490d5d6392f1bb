// Hexadecimal digits as the device writes and reads them in texts: LoRaWAN
// identifiers, MAC addresses, the BLE namespace.
#pragma once

namespace tarvo::wire {

constexpr bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// 0..15, or -1 for a character that is no hexadecimal digit.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace tarvo::wire
