// LoRa switches, network identity, relay mode and frequency plan.
#include "protocol/lora_settings.h"

#include <array>
#include <string>

#include "protocol/control_ids.h"
#include "protocol/decimal.h"
#include "protocol/device_text.h"
#include "protocol/exchange.h"
#include "protocol/groups.h"
#include "protocol/setting_bounds.h"
#include "wire/big_endian.h"

namespace tarvo::protocol {
namespace {

constexpr std::array kEnable{Target{"LoRa enable flag", ctl::kLoraEnableFlag}};
constexpr std::array kServerAck{Target{"LoRa ServerAck flag", ctl::kLoraServerAckFlag}};
constexpr std::array kDevEui{Target{"LoRa DEV_EUI", ctl::kLoraDevEui}};
constexpr std::array kAppEui{Target{"LoRa APP_EUI", ctl::kLoraAppEui}};
constexpr std::array kAppKey{Target{"LoRa APP_KEY", ctl::kLoraAppKey}};

// The identifiers travel as their hex text; only their length is checked.
const SettingRow kRows[] = {
    {.getName = "GetLoraEnableFlag",
     .setName = "SetLoraEnableFlag",
     .getCode = cmd::kGetLoraEnableFlag,
     .setCode = cmd::kSetLoraEnableFlag,
     .shape = Shape::kFlag,
     .targets = kEnable},
    {.getName = "GetLoraServerAckFlag",
     .setName = "SetLoraServerAckFlag",
     .getCode = cmd::kGetLoraServerAckFlag,
     .setCode = cmd::kSetLoraServerAckFlag,
     .shape = Shape::kFlag,
     .targets = kServerAck},
    {.getName = "GetLoraDevEui",
     .setName = "SetLoraDevEui",
     .getCode = cmd::kGetLoraDevEui,
     .setCode = cmd::kSetLoraDevEui,
     .shape = Shape::kText,
     .targets = kDevEui,
     .readLimit = 19,
     .textRule = TextRule::kExactLength,
     .exactLength = 16},
    {.getName = "GetLoraAppEui",
     .setName = "SetLoraAppEui",
     .getCode = cmd::kGetLoraAppEui,
     .setCode = cmd::kSetLoraAppEui,
     .shape = Shape::kText,
     .targets = kAppEui,
     .readLimit = 19,
     .textRule = TextRule::kExactLength,
     .exactLength = 16},
    {.getName = "GetLoraAppKey",
     .setName = "SetLoraAppKey",
     .getCode = cmd::kGetLoraAppKey,
     .setCode = cmd::kSetLoraAppKey,
     .shape = Shape::kText,
     .targets = kAppKey,
     .readLimit = 35,
     .textRule = TextRule::kExactLength,
     .exactLength = 32},
};

const NamedOperation kFunctions[] = {
    {.name = "GetLoraHopData",
     .kind = OperationKind::kRead,
     .code = cmd::kGetLoraHopData,
     .run = WithoutIndex<GetLoraHopData>},
    {.name = "SetLoraHopData",
     .kind = OperationKind::kWrite,
     .code = cmd::kSetLoraHopData,
     .run = WithoutIndex<SetLoraHopData>},
    {.name = "GetLoraBand",
     .kind = OperationKind::kRead,
     .code = cmd::kGetLoraBand,
     .run = WithoutIndex<GetLoraBand>},
    {.name = "SetLoraBand",
     .kind = OperationKind::kWrite,
     .code = cmd::kSetLoraBand,
     .run = WithoutIndex<SetLoraBand>},
};

}  // namespace

OperationGroup LoraSettings() {
  return {kRows, kFunctions};
}

// Reply: status, relay flag, period (16 bits). The period is checked and shown
// whatever the flag says.
Outcome GetLoraHopData(OperationContext& ctx) {
  Form& form = ctx.form;
  form.SetChecked(ctl::kLoraHopFlag, false);
  form.SetText(ctl::kLoraHopPeriod, "");
  LogProgress(form, "Getting", "LoRa Hop data");
  const auto checked = CheckGetReply(Exchange(ctx, cmd::kGetLoraHopData, {}), std::nullopt, 3);
  if (!checked.ok()) return Report(form, checked.failure);
  const std::uint32_t period = wire::BigEndian(checked.value.subspan(1, 2));
  if (!bounds::kLoraHopPeriod.Holds(period)) return Report(form, Outcome::kOutOfRange);
  form.SetChecked(ctl::kLoraHopFlag, checked.value[0] != 0);
  form.SetText(ctl::kLoraHopPeriod, std::to_string(period));
  return Report(form, Outcome::kSuccess);
}

// Unticked: the single byte 0, the period not even read.
Outcome SetLoraHopData(OperationContext& ctx) {
  Form& form = ctx.form;
  LogProgress(form, "Setting", "LoRa Hop data");
  std::array<std::uint8_t, 3> request{0, 0, 0};
  std::size_t length = 1;
  if (form.IsChecked(ctl::kLoraHopFlag)) {
    const std::string text = ReadEdit(ctx, ctl::kLoraHopPeriod, 7);
    if (text.empty()) return Report(form, Outcome::kError);
    const std::int64_t period = ParseDecimal(text);
    if (!bounds::kLoraHopPeriod.Holds(period)) return Report(form, Outcome::kOutOfRange);
    request[0] = 1;
    wire::PutBigEndian(static_cast<std::uint32_t>(period), std::span(request).subspan(1, 2));
    length = 3;
  }
  const auto reply = Exchange(ctx, cmd::kSetLoraHopData, {request.data(), length});
  return Report(form, CheckSetReply(reply, std::nullopt));
}

// Plan byte 0 selects row 1 ("EU863-870"), 1 selects row 2 ("RU864-870").
Outcome GetLoraBand(OperationContext& ctx) {
  Form& form = ctx.form;
  form.Select(ctl::kLoraBand, -1);
  LogProgress(form, "Getting", "LoRa band");
  const auto checked = CheckGetReply(Exchange(ctx, cmd::kGetLoraBand, {}), std::nullopt, 1);
  if (!checked.ok()) return Report(form, checked.failure);
  const std::uint8_t plan = checked.value[0];
  if (plan > 1) return Report(form, Outcome::kOutOfRange);
  if (!form.Select(ctl::kLoraBand, plan + 1)) return Report(form, Outcome::kError);
  return Report(form, Outcome::kSuccess);
}

Outcome SetLoraBand(OperationContext& ctx) {
  Form& form = ctx.form;
  LogProgress(form, "Setting", "LoRa band");
  const int row = form.Selection(ctl::kLoraBand);
  if (row <= 0) return Report(form, Outcome::kError);
  const std::array<std::uint8_t, 1> request{static_cast<std::uint8_t>(row - 1)};
  return Report(form, CheckSetReply(Exchange(ctx, cmd::kSetLoraBand, request), std::nullopt));
}

}  // namespace tarvo::protocol
