// One-shot test commands: the LEDs, the voice, the vibration motor.
#pragma once

#include "protocol/operation_context.h"
#include "protocol/outcome.h"

namespace tarvo::protocol {

// led 0: green, 1: red; any other value does nothing.
Outcome ToggleLed(OperationContext& ctx, int led);
Outcome SwitchOnVoice(OperationContext& ctx);
Outcome SwitchOnVibro(OperationContext& ctx);

}  // namespace tarvo::protocol
