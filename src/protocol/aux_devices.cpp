#include "protocol/aux_devices.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "protocol/control_ids.h"
#include "protocol/decimal.h"
#include "protocol/device_text.h"
#include "protocol/exchange.h"
#include "protocol/setting_bounds.h"
#include "protocol/setting_row.h"
#include "wire/mac_text.h"

namespace tarvo::protocol {
namespace {

constexpr std::uint8_t kTokenType = 1;
constexpr std::size_t kValueReadLimit = 3;

// One frame of the read: status/more flag, then an optional device entry of
// type, MAC (6) and value.
constexpr std::size_t kEntryLength = 2 + wire::kMacBytes + 1;
constexpr std::uint8_t kLastFrame = 0;
constexpr std::uint8_t kMoreFrames = 1;
// A device pairs five devices at most; one that keeps announcing more frames
// than this is broken, and the read ends as if the next frame never came.
constexpr int kMaxAuxFrames = 32;

// Lines about one entry: they stand indented on their own line and do not
// end the read.
constexpr std::string_view kGasAnalyzerOutOfRange =
    "\r\n   GAS ANALYZER error (data is out of range).\r\n";
constexpr std::string_view kTokenOutOfRange = "\r\n   TOKEN error (data is out of range).\r\n";
constexpr std::string_view kSetNewDataError = "\r\n   error (set new data).\r\n";

// A device group's controls.
struct AuxGroup {
  ControlId mac;
  ControlId typeList;
  ControlId value;
};
constexpr AuxGroup kGasAnalyzer{ctl::kGasAnalyzerMac, ctl::kGasAnalyzerType,
                                ctl::kGasAnalyzerPeriod};
constexpr AuxGroup kToken{ctl::kTokenMac, ctl::kTokenType, ctl::kTokenOnOff};

const AuxGroup& GroupOf(AuxDeviceKind kind) {
  return kind == AuxDeviceKind::kGasAnalyzer ? kGasAnalyzer : kToken;
}

// The cache record of a list row, or none for a row without one.
template <typename Cache>
auto RecordFor(Cache& cache, AuxDeviceKind kind, int row) -> decltype(&cache.token) {
  if (kind == AuxDeviceKind::kToken) return row == 1 ? &cache.token : nullptr;
  if (row < 1 || row > static_cast<int>(cache.gasAnalyzers.size())) return nullptr;
  return &cache.gasAnalyzers[static_cast<std::size_t>(row - 1)];
}

// One device entry into its cache record and, when the device is in use,
// into its group's controls. A bad entry writes its own line and is skipped.
void TakeEntry(OperationContext& ctx, std::span<const std::uint8_t, kEntryLength> entry) {
  Form& form = ctx.form;
  const auto slot = AuxDeviceSlotForType(entry[1]);
  if (!slot) return;
  const std::uint8_t value = entry[kEntryLength - 1];
  if (slot->kind == AuxDeviceKind::kGasAnalyzer && !bounds::kGasAnalyzerPeriod.Holds(value)) {
    form.AppendLog(kGasAnalyzerOutOfRange);
    return;
  }
  if (slot->kind == AuxDeviceKind::kToken && !bounds::kTokenOnOff.Holds(value)) {
    form.AppendLog(kTokenOutOfRange);
    return;
  }
  AuxDeviceRecord* record = RecordFor(ctx.auxDevices, slot->kind, slot->row);
  if (!record) return;
  record->macText = wire::MacText(entry.subspan<2, wire::kMacBytes>());
  record->row = static_cast<std::uint32_t>(slot->row);
  record->valueText = std::to_string(value);
  if (value == 0) return;  // paired but not in use: the cache knows, the controls stay empty

  const AuxGroup& group = GroupOf(slot->kind);
  if (!form.Select(group.typeList, slot->row)) {
    form.AppendLog(kSetNewDataError);
    return;
  }
  form.SetText(group.mac, record->macText);
  form.SetText(group.value, record->valueText);
}

// What a write reads from a device group's controls, checked in the fixed
// order: MAC present, row, value present, MAC length, type, value range, MAC
// digits. The request is type, MAC, value.
BuiltRequest BuildAuxWrite(const ValueSource& values, const AuxGroup& group,
                           std::optional<std::uint8_t> (*typeForRow)(int), Range range) {
  const Form& form = values.form;
  const std::string macText = ReadEdit(values, group.mac, kMacReadLimit);
  if (macText.empty()) return Outcome::kError;
  const int row = form.Selection(group.typeList);
  if (row <= 0) return Outcome::kError;
  const std::string valueText = ReadEdit(values, group.value, kValueReadLimit);
  if (valueText.empty()) return Outcome::kError;
  const std::int64_t value = ParseDecimal(valueText);
  if (CharCount(macText) != wire::kMacChars) return Outcome::kWrongDataLength;
  const auto type = typeForRow(row);
  if (!type) return Outcome::kIncorrectType;
  if (!range.Holds(value)) return Outcome::kOutOfRange;
  const auto mac = wire::ParseMacText(macText);
  if (!mac) return Outcome::kDataConversionError;

  SetRequest request{.code = cmd::kSetAuxDevice, .data = {*type}};
  request.data.insert(request.data.end(), mac->begin(), mac->end());
  request.data.push_back(static_cast<std::uint8_t>(value));
  return request;
}

std::optional<std::uint8_t> TokenTypeForRow(int row) {
  if (row != 1) return std::nullopt;
  return kTokenType;
}

}  // namespace

std::optional<AuxDeviceSlot> AuxDeviceSlotForType(std::uint8_t type) {
  switch (type) {
    case 0:
      return AuxDeviceSlot{AuxDeviceKind::kGasAnalyzer, 1};
    case kTokenType:
      return AuxDeviceSlot{AuxDeviceKind::kToken, 1};
    case 3:
    case 4:
    case 5:
      return AuxDeviceSlot{AuxDeviceKind::kGasAnalyzer, type - 1};
    default:
      return std::nullopt;
  }
}

std::optional<std::uint8_t> GasAnalyzerTypeForRow(int row) {
  if (row == 1) return 0;
  if (row >= 2 && row <= 4) return static_cast<std::uint8_t>(row + 1);
  return std::nullopt;
}

// One request, then one frame per device for as long as the device says
// another follows. Entries already taken stay whatever the final line is.
Outcome GetBleAuxData(OperationContext& ctx) {
  Form& form = ctx.form;
  for (const AuxGroup* group : {&kGasAnalyzer, &kToken}) {
    form.SetText(group->mac, "");
    form.SetText(group->value, "");
    form.Select(group->typeList, -1);
  }
  LogProgress(form, "Getting", "ble aux data");
  const std::uint32_t timeoutMs = ctx.replyTimeoutMs(cmd::kGetBleAuxData);
  auto reply = Exchange(ctx, cmd::kGetBleAuxData, {});
  if (!reply) return Report(form, Outcome::kCmdSendingError);
  for (int frames = 1;; ++frames) {
    const std::size_t length = reply->dataLength;
    if (!reply->consistent() || (length != 1 && length != kEntryLength)) {
      return Report(form, Outcome::kDataFormatError);
    }
    const std::uint8_t status = reply->data[0];
    if (status > kMoreFrames) return Report(form, Outcome::kAckError1);
    if (length == 1) {
      return Report(form, status == kLastFrame ? Outcome::kSuccess : Outcome::kAckError2);
    }
    // The next frame replaces this one's data: take the entry first.
    TakeEntry(ctx, reply->data.first<kEntryLength>());
    if (status == kLastFrame) return Report(form, Outcome::kSuccess);
    if (frames == kMaxAuxFrames) return Report(form, Outcome::kAckError3);
    reply = ctx.link.AwaitReply(cmd::kGetBleAuxData, timeoutMs);
    if (!reply) return Report(form, Outcome::kAckError3);
  }
}

BuiltRequest BuildGasAnalyzerData(const ValueSource& values, int) {
  return BuildAuxWrite(values, kGasAnalyzer, GasAnalyzerTypeForRow, bounds::kGasAnalyzerPeriod);
}

BuiltRequest BuildTokenData(const ValueSource& values, int) {
  return BuildAuxWrite(values, kToken, TokenTypeForRow, bounds::kTokenOnOff);
}

// A successful write makes the written model the one in use: every other
// model the cache knows of is marked not in use.
Outcome SetGasAnalyzerData(OperationContext& ctx) {
  LogProgress(ctx.form, "Setting", "gas analyzer data");
  const BuiltRequest built = BuildGasAnalyzerData(ctx.values(), 0);
  const Outcome outcome = FinishSet(ctx, built);
  if (outcome != Outcome::kSuccess) return outcome;

  const int row = ctx.form.Selection(kGasAnalyzer.typeList);
  AuxDeviceRecord* written = RecordFor(ctx.auxDevices, AuxDeviceKind::kGasAnalyzer, row);
  for (auto& record : ctx.auxDevices.gasAnalyzers) {
    if (&record == written) {
      record.valueText = std::to_string(built->data.back());
    } else if (!record.valueText.empty()) {
      record.valueText = "0";
    }
  }
  return outcome;
}

Outcome SetTokenData(OperationContext& ctx) {
  LogProgress(ctx.form, "Setting", "token data");
  return FinishSet(ctx, BuildTokenData(ctx.values(), 0));
}

void ShowAuxDeviceRecord(Form& form, const AuxDeviceCache& cache, ControlId typeList) {
  AuxDeviceKind kind;
  if (typeList == kGasAnalyzer.typeList) {
    kind = AuxDeviceKind::kGasAnalyzer;
  } else if (typeList == kToken.typeList) {
    kind = AuxDeviceKind::kToken;
  } else {
    return;
  }
  const AuxGroup& group = GroupOf(kind);
  form.SetText(group.mac, "");
  form.SetText(group.value, "");
  const int row = form.Selection(typeList);
  const AuxDeviceRecord* record = RecordFor(cache, kind, row);
  if (!record) {
    if (row <= 0) form.Select(typeList, -1);
    return;
  }
  form.SetText(group.mac, record->macText);
  form.SetText(group.value, record->valueText);
}

}  // namespace tarvo::protocol
