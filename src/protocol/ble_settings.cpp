// PPE tags, RSSI threshold, bracelet, BLE namespace and scan time.
#include "protocol/ble_settings.h"

#include <algorithm>
#include <array>
#include <string>

#include "protocol/control_ids.h"
#include "protocol/decimal.h"
#include "protocol/device_text.h"
#include "protocol/exchange.h"
#include "protocol/setting_bounds.h"
#include "protocol/setting_row.h"
#include "wire/mac_text.h"

namespace tarvo::protocol {
namespace {

// Rows 1..256 cover all 256 byte values, one row each, so no byte is left without a row.
constexpr int kRssiRows = 256;
// The same number serves as the bracelet type list's row and as the type byte on the wire, so
// GetBracelet can select the received byte as a row unchanged.
constexpr std::uint8_t kBraceletType = kBraceletTypeRow;

// SizTagEdit indexes ctl::kSizTags without a bounds check, so each public entry tests this first.
bool IsSizTag(int n) {
  return n >= 0 && n < kSizTagCount;
}

ControlId SizTagEdit(int n) {
  return ctl::kSizTags[static_cast<std::size_t>(n)];
}

// Tag n = 0 is shown as "SIZ_1", n = 7 as "SIZ_8".
std::string SizTagWords(int n) {
  return "SIZ_" + std::to_string(n + 1);
}

}  // namespace

// Reads the byte as signed s (-128..127) and returns 128 - s, which is 256..1. For example, byte
// 0xB0 is s = -80, giving row 208, and row 208 stands for 128 - 208 = -80 dB.
int RssiRowForByte(std::uint8_t wire) {
  return 128 - static_cast<std::int8_t>(wire);
}

// Inverse of RssiRowForByte: row 208 gives 128 - 208 = -80, which truncates to byte 0xB0.
std::uint8_t RssiByteForRow(int row) {
  return static_cast<std::uint8_t>(128 - row);
}

Outcome GetSizTag(OperationContext& ctx, int n) {
  Form& form = ctx.form;
  if (!IsSizTag(n)) return Report(form, Outcome::kError);
  LogProgress(form, "Getting", SizTagWords(n));
  // The edit is blanked before the exchange, so a failed read leaves it empty rather than showing
  // the previous tag.
  form.SetText(SizTagEdit(n), "");
  const auto index = static_cast<std::uint8_t>(n);
  // The one request byte is the tag index; the same index and the MAC length are handed to
  // CheckGetReply to check the reply against.
  const std::array<std::uint8_t, 1> request{index};
  const auto checked =
      CheckGetReply(Exchange(ctx, cmd::kGetSizTag, request), index, wire::kMacBytes);
  if (!checked.ok()) return Report(form, checked.failure);
  form.SetText(SizTagEdit(n), wire::MacText(checked.value.first<wire::kMacBytes>()));
  return Report(form, Outcome::kSuccess);
}

BuiltRequest BuildSizTag(const ValueSource& values, int n) {
  if (!IsSizTag(n)) return Outcome::kError;
  const std::string text = ReadEdit(values, SizTagEdit(n), kMacReadLimit);
  // The checks run in a fixed order: an empty edit gives kError, a wrong character count gives
  // kWrongDataLength, and unparsable text gives kDataConversionError.
  if (text.empty()) return Outcome::kError;
  if (CharCount(text) != wire::kMacChars) return Outcome::kWrongDataLength;
  const auto mac = wire::ParseMacText(text);
  if (!mac) return Outcome::kDataConversionError;

  const auto index = static_cast<std::uint8_t>(n);
  // The data is the index byte followed by the MAC bytes.
  SetRequest request{.code = cmd::kSetSizTag, .data = {index}, .index = index};
  request.data.insert(request.data.end(), mac->begin(), mac->end());
  return request;
}

Outcome SetSizTag(OperationContext& ctx, int n) {
  if (!IsSizTag(n)) return Report(ctx.form, Outcome::kError);
  LogProgress(ctx.form, "Setting", SizTagWords(n));
  return FinishSet(ctx, BuildSizTag(ctx.values(), n));
}

Outcome GetSizRssi(OperationContext& ctx) {
  Form& form = ctx.form;
  // Clearing the selection first means a failed read leaves no stale threshold selected.
  form.Select(ctl::kSizRssi, -1);
  LogProgress(form, "Getting", "SIZ rssi");
  const auto checked = CheckGetReply(Exchange(ctx, cmd::kGetSizRssi, {}), std::nullopt, 1);
  if (!checked.ok()) return Report(form, checked.failure);
  if (!form.Select(ctl::kSizRssi, RssiRowForByte(checked.value[0]))) {
    return Report(form, Outcome::kError);
  }
  return Report(form, Outcome::kSuccess);
}

BuiltRequest BuildSizRssi(const ValueSource& values, int) {
  const int row = values.form.Selection(ctl::kSizRssi);
  // This rejects row 0, the blank "no value" row, and -1 for no selection.
  if (row < 1 || row > kRssiRows) return Outcome::kError;
  return SetRequest{.code = cmd::kSetSizRssi, .data = {RssiByteForRow(row)}};
}

Outcome SetSizRssi(OperationContext& ctx) {
  LogProgress(ctx.form, "Setting", "SIZ rssi");
  return FinishSet(ctx, BuildSizRssi(ctx.values(), 0));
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
  // Both checks run before any control is filled, so an out-of-range reply leaves all three
  // controls cleared.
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
BuiltRequest BuildBracelet(const ValueSource& values, int) {
  // Missing input is reported before the length and range checks, and parsing the MAC comes last.
  const Form& form = values.form;
  const std::string macText = ReadEdit(values, ctl::kBraceletMac, kMacReadLimit);
  if (macText.empty()) return Outcome::kError;
  const int row = form.Selection(ctl::kBraceletType);
  if (row <= 0) return Outcome::kError;
  const std::string periodText = ReadEdit(values, ctl::kBraceletPeriod, 3);
  if (periodText.empty()) return Outcome::kError;
  // ParseDecimal never fails; text such as "5x" reads as 5, and only the range check below can
  // reject the value.
  const std::int64_t period = ParseDecimal(periodText);
  if (CharCount(macText) != wire::kMacChars) return Outcome::kWrongDataLength;
  if (row != kBraceletType || !bounds::kBraceletPeriod.Holds(period)) {
    return Outcome::kOutOfRange;
  }
  const auto mac = wire::ParseMacText(macText);
  if (!mac) return Outcome::kDataConversionError;

  // The data is type, MAC and period, the same layout GetBracelet reads from the reply.
  SetRequest request{.code = cmd::kSetBracelet, .data = {kBraceletType}};
  request.data.insert(request.data.end(), mac->begin(), mac->end());
  request.data.push_back(static_cast<std::uint8_t>(period));
  return request;
}

Outcome SetBracelet(OperationContext& ctx) {
  LogProgress(ctx.form, "Setting", "bracelet");
  return FinishSet(ctx, BuildBracelet(ctx.values(), 0));
}

Outcome GetBleNamespace(OperationContext& ctx) {
  Form& form = ctx.form;
  form.SetText(ctl::kBleNamespace, "");
  LogProgress(form, "Getting", "BLE namespace");
  const auto checked =
      CheckGetReply(Exchange(ctx, cmd::kGetBleNamespace, {}), std::nullopt, chars::kBleNamespace);
  if (!checked.ok()) return Report(form, checked.failure);
  // FromDeviceText stops at the first zero byte, so a shorter namespace padded with zeros shows
  // without the padding.
  form.SetText(ctl::kBleNamespace, FromDeviceText(checked.value));
  return Report(form, Outcome::kSuccess);
}

}  // namespace tarvo::protocol
