// The commands whose data has no regular shape: each one a plain function.
#pragma once

#include "sim/command_handlers.h"

namespace tarvo::sim {

using Request = std::span<const std::uint8_t>;

Response HandleLoraHop(CommandCode code, Request data, DeviceState& state);
Response HandleBracelet(CommandCode code, Request data, DeviceState& state);
Response HandleImmobility(CommandCode code, Request data, DeviceState& state);
Response HandleShock(CommandCode code, Request data, DeviceState& state);
Response HandleFreeFall(CommandCode code, Request data, DeviceState& state);
Response HandleAuxDevices(CommandCode code, Request data, DeviceState& state);
Response HandleVersion(CommandCode code, Request data, DeviceState& state);
// LED toggle, voice and vibration tests: nothing stored.
Response HandleHardwareTest(CommandCode code, Request data, DeviceState& state);

}  // namespace tarvo::sim
