/*
 * Reads a dotted firmware version out of free text, prints one back with dots, and compares two
 * versions part by part.
 */
#include "station/station_options.h"

#include <algorithm>
#include <cctype>

namespace tarvo::station {

std::optional<FirmwareVersion> ParseFirmwareVersion(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i == text.size()) return std::nullopt;
  FirmwareVersion version;
  for (;;) {
    unsigned number = 0;
    std::size_t digits = 0;
    // A part stops after nine digits so that it still fits in an unsigned.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 9) {
      number = number * 10 + static_cast<unsigned>(text[i] - '0');
      ++i;
      ++digits;
    }
    version.push_back(number);
    // For "SW 4.3.7-rc", the loop skips "SW ", reads 4, 3 and 7, then stops at "-": {4,3,7}.
    if (i + 1 < text.size() && text[i] == '.' &&
        std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      ++i;
      continue;
    }
    return version;
  }
}

std::string FirmwareText(const FirmwareVersion& version) {
  std::string text;
  for (const unsigned part : version) {
    if (!text.empty()) text += '.';
    text += std::to_string(part);
  }
  return text;
}

bool FirmwareBelow(const FirmwareVersion& version, const FirmwareVersion& least) {
  for (std::size_t i = 0; i < std::max(version.size(), least.size()); ++i) {
    // A shorter version counts as padded with zeros, so 4.3 is below 4.3.1 but not below 4.3.0.
    const unsigned have = i < version.size() ? version[i] : 0;
    const unsigned need = i < least.size() ? least[i] : 0;
    if (have != need) return have < need;
  }
  return false;
}

}  // namespace tarvo::station
