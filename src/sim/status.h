// Status bytes the simulated device answers with. 0 is the only value the
// program reads as "accepted"; the others only need to be non-zero, but
// distinct values make a trace readable.
#pragma once

#include <cstdint>
#include <vector>

namespace tarvo::sim {

using Bytes = std::vector<std::uint8_t>;

enum Status : std::uint8_t {
  kAccepted = 0x00,
  // The first Connect frame: "working on it", the second frame follows.
  kInProgress = 0x01,
  kWrongLength = 0x02,
  kOutOfRange = 0x03,
  kBadIndex = 0x04,
  kUnknownCommand = 0x05,
  // The setting could not be made durable, so it is not taken either.
  kStorageFailed = 0x06,
  // Sent by the injected "refused" fault; above 1 so that the auxiliary-device
  // read does not take it for its more-frames flag.
  kInjectedRefusal = 0x0E,
};

}  // namespace tarvo::sim
