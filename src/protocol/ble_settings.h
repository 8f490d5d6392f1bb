// PPE tags, their RSSI threshold, the bracelet, the BLE namespace and scan
// time: the operations that do not fit a settings row, and the RSSI list's
// row mapping.
#pragma once

#include <cstdint>

#include "protocol/control_ids.h"
#include "protocol/operation_context.h"
#include "protocol/outcome.h"
#include "protocol/set_request.h"

namespace tarvo::protocol {

inline constexpr int kSizTagCount = static_cast<int>(ctl::kSizTags.size());
// The bracelet type list's one real row, which is also the type's byte: the
// only bracelet the device pairs with.
inline constexpr int kBraceletTypeRow = 5;

// Tag n = 0..7 (SIZ_1..SIZ_8); any other n writes only "error.".
Outcome GetSizTag(OperationContext& ctx, int n);
Outcome SetSizTag(OperationContext& ctx, int n);
BuiltRequest BuildSizTag(const ValueSource& values, int n);
Outcome GetSizRssi(OperationContext& ctx);
Outcome SetSizRssi(OperationContext& ctx);
BuiltRequest BuildSizRssi(const ValueSource& values, int);
Outcome GetBracelet(OperationContext& ctx);
Outcome SetBracelet(OperationContext& ctx);
BuiltRequest BuildBracelet(const ValueSource& values, int);
Outcome GetBleNamespace(OperationContext& ctx);

// The RSSI list: row r (1..256) stands for 128 - r dB, which travels as one
// signed byte. Every byte has a row.
int RssiRowForByte(std::uint8_t wire);
// Rows 1..256 only.
std::uint8_t RssiByteForRow(int row);

}  // namespace tarvo::protocol
