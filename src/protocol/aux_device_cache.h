// The program's copy of the auxiliary devices last read from the device: one
// record per gas analyzer model (rows 1..4 of its type list) and one for the
// token. Lives as long as the main window; connecting or clearing the form
// leaves it alone.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarvo::protocol {

struct AuxDeviceRecord {
  std::string macText;    // 12 upper-case hex digits once known
  std::uint32_t row = 0;  // the list row the record stands for, once filled
  std::string valueText;  // period or on/off in decimal; "0" = not in use; empty = never known
};

struct AuxDeviceCache {
  std::array<AuxDeviceRecord, 4> gasAnalyzers;
  AuxDeviceRecord token;
};

}  // namespace tarvo::protocol
