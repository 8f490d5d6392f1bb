// One-shot test commands: the LEDs, the voice, the vibration motor.
#pragma once

#include "protocol/operation_context.h"
#include "protocol/outcome.h"
#include "protocol/setting_row.h"

namespace tarvo::protocol {

// led 0: green, 1: red; any other value does nothing.
Outcome ToggleLed(OperationContext& ctx, int led);
Outcome SwitchOnVoice(OperationContext& ctx);
Outcome SwitchOnVibro(OperationContext& ctx);

// The tests, as the registry lists them.
std::span<const NamedOperation> HardwareTestOperations();

}  // namespace tarvo::protocol
