// How one reply frame goes onto the wire: its bytes and timing, with a fault
// applied when one is due.
#pragma once

#include <chrono>
#include <optional>

#include "sim/command_handlers.h"
#include "sim/faults.h"

namespace tarvo::sim {

struct WirePlan {
  bool send = true;
  Bytes bytes;
  std::chrono::milliseconds before{0};  // wait before the first byte
  std::chrono::milliseconds gap{0};     // wait between bytes
  // Close the port for good after this many bytes.
  std::optional<std::size_t> unplugAfter;
};

// The frame for `code` carrying `frame.data`, as `fault` (may be null) bends
// it. The reserved header byte is 0.
WirePlan PlanReply(CommandCode code, const ReplyFrame& frame, const Fault* fault);

std::string Hex(std::span<const std::uint8_t> bytes);

}  // namespace tarvo::sim
