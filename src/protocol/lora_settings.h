// LoRaWAN operations that do not fit a settings row.
#pragma once

#include "protocol/operation_context.h"
#include "protocol/outcome.h"
#include "protocol/set_request.h"

namespace tarvo::protocol {

Outcome GetLoraHopData(OperationContext& ctx);
Outcome SetLoraHopData(OperationContext& ctx);
BuiltRequest BuildLoraHopData(const ValueSource& values, int);
Outcome GetLoraBand(OperationContext& ctx);
Outcome SetLoraBand(OperationContext& ctx);
BuiltRequest BuildLoraBand(const ValueSource& values, int);

}  // namespace tarvo::protocol
