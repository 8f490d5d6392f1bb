// Motion events: immobility, shock and free fall detection.
#pragma once

#include "protocol/operation_context.h"
#include "protocol/outcome.h"

namespace tarvo::protocol {

Outcome GetImmobilitySettings(OperationContext& ctx);
Outcome SetImmobilitySettings(OperationContext& ctx);
Outcome GetShockSettings(OperationContext& ctx);
Outcome SetShockSettings(OperationContext& ctx);
Outcome GetFfallSettings(OperationContext& ctx);
Outcome SetFfallSettings(OperationContext& ctx);

}  // namespace tarvo::protocol
