// The commands whose data has no regular shape: each one a plain function.
#pragma once

#include "sim/command_handlers.h"

namespace tarvo::sim {

using Request = std::span<const std::uint8_t>;

Outcome HandleLoraHop(CommandCode code, Request data, DeviceState& state);
Outcome HandleBracelet(CommandCode code, Request data, DeviceState& state);
Outcome HandleImmobility(CommandCode code, Request data, DeviceState& state);
Outcome HandleShock(CommandCode code, Request data, DeviceState& state);
Outcome HandleFreeFall(CommandCode code, Request data, DeviceState& state);
Outcome HandleAuxDevices(CommandCode code, Request data, DeviceState& state);
Outcome HandleVersion(CommandCode code, Request data, DeviceState& state);
// LED toggle, voice and vibration tests: nothing stored.
Outcome HandleHardwareTest(CommandCode code, Request data, DeviceState& state);

}  // namespace tarvo::sim
