// LoRaWAN operations that do not fit a settings row.
#pragma once

#include "protocol/operation_context.h"
#include "protocol/outcome.h"

namespace tarvo::protocol {

Outcome GetLoraHopData(OperationContext& ctx);
Outcome SetLoraHopData(OperationContext& ctx);
Outcome GetLoraBand(OperationContext& ctx);
Outcome SetLoraBand(OperationContext& ctx);

}  // namespace tarvo::protocol
