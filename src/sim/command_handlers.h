// The device's answer to one request: which frames it sends, and whether a
// setting changed. Plain functions of the state they are given, so every
// command can be checked without a pseudo-terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "link/frame_codec.h"
#include "sim/device_state.h"
#include "sim/status.h"
#include "wire/command_codes.h"

namespace tarvo::sim {

using wire::CommandCode;
namespace cmd = wire::cmd;

struct ReplyFrame {
  Bytes data;
  // Waited before this frame goes out (the second Connect frame).
  std::chrono::milliseconds delay{0};
};

// Everything the device does about one request (the program's outcome of an
// operation is another thing: the line it logs).
struct Response {
  std::vector<ReplyFrame> frames;
  // A Set was accepted: the state must be saved before the reply goes out,
  // so that nothing acknowledged is lost.
  bool changed = false;
};

struct Behaviour {
  // Between Connect's first frame and its second.
  std::chrono::milliseconds connectDelay{300};
};

// Answers one request, changing `state` when a Set is accepted. A request the
// device refuses leaves `state` as it was.
Response HandleRequest(DeviceState& state, const Behaviour& behaviour, CommandCode code,
                       std::span<const std::uint8_t> data);

// One frame with the given data; helpers for the handlers.
Response Answer(Bytes data);
Response Refuse(Status status);
Response RefuseIndexed(std::uint8_t index, Status status);

}  // namespace tarvo::sim
