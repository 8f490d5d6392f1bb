// PPE tags, RSSI threshold, bracelet, BLE namespace and scan time.
#include "protocol/ble_settings.h"

#include <algorithm>
#include <array>
#include <string>

#include "protocol/control_ids.h"
#include "protocol/decimal.h"
#include "protocol/device_text.h"
#include "protocol/exchange.h"
#include "protocol/groups.h"
#include "protocol/setting_bounds.h"
#include "wire/mac_text.h"

namespace tarvo::protocol {
namespace {

constexpr int kRssiRows = 256;
constexpr std::uint8_t kBraceletType = 5;  // the only bracelet the device pairs with
constexpr std::size_t kNamespaceChars = 20;

constexpr std::array kBlePeriod{Target{"BLE period", ctl::kBleScanTime}};
constexpr std::array kBleNamespace{Target{"BLE namespace", ctl::kBleNamespace}};

const SettingRow kRows[] = {
    // The namespace is sent as typed, one byte per character. Its Get takes
    // only the full 20 characters and is a function of its own.
    {.setName = "SetBleNamespace",
     .setCode = cmd::kSetBleNamespace,
     .shape = Shape::kText,
     .targets = kBleNamespace,
     .readLimit = 23,
     .textRule = TextRule::kExactLength,
     .exactLength = kNamespaceChars},
    {.getName = "GetBlePeriod",
     .setName = "SetBleScanTime",
     .getCode = cmd::kGetBlePeriod,
     .setCode = cmd::kSetBleScanTime,
     .shape = Shape::kNumber,
     .targets = kBlePeriod,
     .setWords = "BLE scan time",
     .readLimit = 7,
     .valueBytes = 1,
     .range = bounds::kBleScanTime},
};

const NamedOperation kFunctions[] = {
    {.name = "GetSizTag",
     .kind = OperationKind::kRead,
     .code = cmd::kGetSizTag,
     .indexCount = kSizTagCount,
     .run = GetSizTag},
    {.name = "SetSizTag",
     .kind = OperationKind::kWrite,
     .code = cmd::kSetSizTag,
     .indexCount = kSizTagCount,
     .run = SetSizTag},
    {.name = "GetSizRssi",
     .kind = OperationKind::kRead,
     .code = cmd::kGetSizRssi,
     .run = WithoutIndex<GetSizRssi>},
    {.name = "SetSizRssi",
     .kind = OperationKind::kWrite,
     .code = cmd::kSetSizRssi,
     .run = WithoutIndex<SetSizRssi>},
    {.name = "GetBracelet",
     .kind = OperationKind::kRead,
     .code = cmd::kGetBracelet,
     .run = WithoutIndex<GetBracelet>},
    {.name = "SetBracelet",
     .kind = OperationKind::kWrite,
     .code = cmd::kSetBracelet,
     .run = WithoutIndex<SetBracelet>},
    {.name = "GetBleNamespace",
     .kind = OperationKind::kRead,
     .code = cmd::kGetBleNamespace,
     .run = WithoutIndex<GetBleNamespace>},
};

bool IsSizTag(int n) {
  return n >= 0 && n < kSizTagCount;
}

ControlId SizTagEdit(int n) {
  return ctl::kSizTags[static_cast<std::size_t>(n)];
}

std::string SizTagWords(int n) {
  return "SIZ_" + std::to_string(n + 1);
}

}  // namespace

OperationGroup BleSettings() {
  return {kRows, kFunctions};
}

int RssiRowForByte(std::uint8_t wire) {
  return 128 - static_cast<std::int8_t>(wire);
}

std::uint8_t RssiByteForRow(int row) {
  return static_cast<std::uint8_t>(128 - row);
}

Outcome GetSizTag(OperationContext& ctx, int n) {
  Form& form = ctx.form;
  if (!IsSizTag(n)) return Report(form, Outcome::kError);
  LogProgress(form, "Getting", SizTagWords(n));
  form.SetText(SizTagEdit(n), "");
  const auto index = static_cast<std::uint8_t>(n);
  const std::array<std::uint8_t, 1> request{index};
  const auto checked =
      CheckGetReply(Exchange(ctx, cmd::kGetSizTag, request), index, wire::kMacBytes);
  if (!checked.ok()) return Report(form, checked.failure);
  form.SetText(SizTagEdit(n), wire::MacText(checked.value.first<wire::kMacBytes>()));
  return Report(form, Outcome::kSuccess);
}

Outcome SetSizTag(OperationContext& ctx, int n) {
  Form& form = ctx.form;
  if (!IsSizTag(n)) return Report(form, Outcome::kError);
  LogProgress(form, "Setting", SizTagWords(n));
  const std::string text = ReadEdit(ctx, SizTagEdit(n), kMacReadLimit);
  if (text.empty()) return Report(form, Outcome::kError);
  if (CharCount(text) != wire::kMacChars) return Report(form, Outcome::kWrongDataLength);
  const auto mac = wire::ParseMacText(text);
  if (!mac) return Report(form, Outcome::kDataConversionError);

  const auto index = static_cast<std::uint8_t>(n);
  std::array<std::uint8_t, 1 + wire::kMacBytes> request{index};
  std::copy(mac->begin(), mac->end(), request.begin() + 1);
  return Report(form, CheckSetReply(Exchange(ctx, cmd::kSetSizTag, request), index));
}

Outcome GetSizRssi(OperationContext& ctx) {
  Form& form = ctx.form;
  form.Select(ctl::kSizRssi, -1);
  LogProgress(form, "Getting", "SIZ rssi");
  const auto checked = CheckGetReply(Exchange(ctx, cmd::kGetSizRssi, {}), std::nullopt, 1);
  if (!checked.ok()) return Report(form, checked.failure);
  if (!form.Select(ctl::kSizRssi, RssiRowForByte(checked.value[0]))) {
    return Report(form, Outcome::kError);
  }
  return Report(form, Outcome::kSuccess);
}

Outcome SetSizRssi(OperationContext& ctx) {
  Form& form = ctx.form;
  LogProgress(form, "Setting", "SIZ rssi");
  const int row = form.Selection(ctl::kSizRssi);
  if (row < 1 || row > kRssiRows) return Report(form, Outcome::kError);
  const std::array<std::uint8_t, 1> request{RssiByteForRow(row)};
  return Report(form, CheckSetReply(Exchange(ctx, cmd::kSetSizRssi, request), std::nullopt));
}

// Reply value: type, MAC (6), read period. The three controls are filled only
// once every check has passed.
Outcome GetBracelet(OperationContext& ctx) {
  Form& form = ctx.form;
  form.SetText(ctl::kBraceletMac, "");
  form.Select(ctl::kBraceletType, -1);
  form.SetText(ctl::kBraceletPeriod, "");
  LogProgress(form, "Getting", "bracelet");
  const auto checked =
      CheckGetReply(Exchange(ctx, cmd::kGetBracelet, {}), std::nullopt, 2 + wire::kMacBytes);
  if (!checked.ok()) return Report(form, checked.failure);
  const std::uint8_t type = checked.value[0];
  const std::uint8_t period = checked.value[1 + wire::kMacBytes];
  if (type != kBraceletType || !bounds::kBraceletPeriod.Holds(period)) {
    return Report(form, Outcome::kOutOfRange);
  }
  const std::string mac = wire::MacText(checked.value.subspan<1, wire::kMacBytes>());
  if (!form.Select(ctl::kBraceletType, type)) return Report(form, Outcome::kError);
  form.SetText(ctl::kBraceletMac, mac);
  form.SetText(ctl::kBraceletPeriod, std::to_string(period));
  return Report(form, Outcome::kSuccess);
}

// The checks run in a fixed order; the first failing one is the outcome.
Outcome SetBracelet(OperationContext& ctx) {
  Form& form = ctx.form;
  LogProgress(form, "Setting", "bracelet");
  const std::string macText = ReadEdit(ctx, ctl::kBraceletMac, kMacReadLimit);
  if (macText.empty()) return Report(form, Outcome::kError);
  const int row = form.Selection(ctl::kBraceletType);
  if (row <= 0) return Report(form, Outcome::kError);
  const std::string periodText = ReadEdit(ctx, ctl::kBraceletPeriod, 3);
  if (periodText.empty()) return Report(form, Outcome::kError);
  const std::int64_t period = ParseDecimal(periodText);
  if (CharCount(macText) != wire::kMacChars) return Report(form, Outcome::kWrongDataLength);
  if (row != kBraceletType || !bounds::kBraceletPeriod.Holds(period)) {
    return Report(form, Outcome::kOutOfRange);
  }
  const auto mac = wire::ParseMacText(macText);
  if (!mac) return Report(form, Outcome::kDataConversionError);

  std::array<std::uint8_t, 2 + wire::kMacBytes> request{kBraceletType};
  std::copy(mac->begin(), mac->end(), request.begin() + 1);
  request.back() = static_cast<std::uint8_t>(period);
  return Report(form, CheckSetReply(Exchange(ctx, cmd::kSetBracelet, request), std::nullopt));
}

// Only the full 20 characters (or the status alone) are a well-formed reply.
Outcome GetBleNamespace(OperationContext& ctx) {
  Form& form = ctx.form;
  form.SetText(ctl::kBleNamespace, "");
  LogProgress(form, "Getting", "BLE namespace");
  const auto checked =
      CheckGetReply(Exchange(ctx, cmd::kGetBleNamespace, {}), std::nullopt, kNamespaceChars);
  if (!checked.ok()) return Report(form, checked.failure);
  form.SetText(ctl::kBleNamespace, FromDeviceText(checked.value));
  return Report(form, Outcome::kSuccess);
}

}  // namespace tarvo::protocol
