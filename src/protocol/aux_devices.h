// Auxiliary BLE devices paired with the device: gas analyzers (four models)
// and the UWB token. One read returns every pairing, one frame per device;
// each write sets one pairing.
#pragma once

#include <cstdint>
#include <optional>

#include "protocol/aux_device_cache.h"
#include "protocol/form.h"
#include "protocol/operation_context.h"
#include "protocol/outcome.h"
#include "protocol/set_request.h"

namespace tarvo::protocol {

enum class AuxDeviceKind { kGasAnalyzer, kToken };

// Where a device type byte belongs: its kind and its row in that kind's type
// list (gas analyzer record row - 1; the token is row 1).
struct AuxDeviceSlot {
  AuxDeviceKind kind;
  int row;
};

// Type 0 and 3..5 are gas analyzers (rows 1..4), 1 the token; any other
// byte names no device.
std::optional<AuxDeviceSlot> AuxDeviceSlotForType(std::uint8_t type);
// The type byte of a gas analyzer row, or nullopt for a row that is none.
std::optional<std::uint8_t> GasAnalyzerTypeForRow(int row);

Outcome GetBleAuxData(OperationContext& ctx);
Outcome SetGasAnalyzerData(OperationContext& ctx);
BuiltRequest BuildGasAnalyzerData(const ValueSource& values, int);
Outcome SetTokenData(OperationContext& ctx);
BuiltRequest BuildTokenData(const ValueSource& values, int);

// The type list `typeList` (gas analyzer or token) has a new selection: show
// the cached MAC and value of the picked row in the group's edits.
void ShowAuxDeviceRecord(Form& form, const AuxDeviceCache& cache, ControlId typeList);

}  // namespace tarvo::protocol
