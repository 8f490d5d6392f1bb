// The device's answer to one request: which frames it sends, and whether a
// setting changed. Pure functions of the state, so every command can be
// checked without a pseudo-terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "link/frame_codec.h"
#include "sim/device_state.h"
#include "sim/status.h"

namespace tarvo::sim {

using link::CommandCode;

struct ReplyFrame {
  Bytes data;
  // Waited before this frame goes out (the second Connect frame).
  std::chrono::milliseconds delay{0};
};

struct Outcome {
  std::vector<ReplyFrame> frames;
  // A Set was accepted: the state must be saved before the reply goes out,
  // so that nothing acknowledged is lost.
  bool changed = false;
};

struct Behaviour {
  // Between Connect's first frame and its second.
  std::chrono::milliseconds connectDelay{300};
};

inline constexpr CommandCode kConnect = 0x0000;
inline constexpr CommandCode kDisconnect = 0x0001;
inline constexpr CommandCode kGetVersion = 0x0002;
inline constexpr CommandCode kSetAuxDevice = 0x0A00;
inline constexpr CommandCode kGetAuxDevices = 0x0A01;

// Answers one request, changing `state` when a Set is accepted. A request the
// device refuses leaves `state` as it was.
Outcome HandleRequest(DeviceState& state, const Behaviour& behaviour, CommandCode code,
                      std::span<const std::uint8_t> data);

// One frame with the given data; helpers for the handlers.
Outcome Answer(Bytes data);
Outcome Refuse(Status status);
Outcome RefuseIndexed(std::uint8_t index, Status status);

}  // namespace tarvo::sim
