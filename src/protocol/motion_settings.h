// Motion events: immobility, shock and free fall detection.
#pragma once

#include "protocol/operation_context.h"
#include "protocol/outcome.h"
#include "protocol/set_request.h"

namespace tarvo::protocol {

// Each Get and Set here takes the context alone, so the setting table adapts it to the registry's
// indexed form with WithoutIndex.
Outcome GetImmobilitySettings(OperationContext& ctx);
Outcome SetImmobilitySettings(OperationContext& ctx);
// The unnamed int fills the index slot of BuildIndexed, the form the setting table's build field
// needs; the immobility row is not indexed.
BuiltRequest BuildImmobilitySettings(const ValueSource& values, int);
Outcome GetShockSettings(OperationContext& ctx);
Outcome SetShockSettings(OperationContext& ctx);
// Shock and free-fall follow the same split: Get and Set run the exchange, and the Build half
// returns the request or the refusing outcome without a port.
BuiltRequest BuildShockSettings(const ValueSource& values, int);
Outcome GetFfallSettings(OperationContext& ctx);
Outcome SetFfallSettings(OperationContext& ctx);
BuiltRequest BuildFfallSettings(const ValueSource& values, int);

}  // namespace tarvo::protocol
