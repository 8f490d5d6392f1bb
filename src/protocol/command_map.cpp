#include "protocol/command_map.h"

#include <array>

namespace tarvo::protocol {
namespace {

struct TimeoutEntry {
  CommandCode code;
  std::uint32_t ms;
};

// Commands the device needs longer for; everything else gets the default.
// The second Connect frame (60000 ms) is the handshake's own affair.
constexpr std::array kLongTimeouts{
    TimeoutEntry{cmd::kGetVersion, 1200},   TimeoutEntry{cmd::kSetLoraBand, 1200},
    TimeoutEntry{cmd::kGetBracelet, 1200},  TimeoutEntry{cmd::kSetBracelet, 2400},
    TimeoutEntry{cmd::kSetAuxDevice, 2400}, TimeoutEntry{cmd::kGetBleAuxData, 10000},
};

}  // namespace

std::uint32_t ReplyTimeoutMs(CommandCode code) {
  for (const auto& entry : kLongTimeouts) {
    if (entry.code == code) return entry.ms;
  }
  return kDefaultTimeoutMs;
}

}  // namespace tarvo::protocol
