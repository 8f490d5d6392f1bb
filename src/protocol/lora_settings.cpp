// LoRa switches, network identity, relay mode and frequency plan.
#include "protocol/lora_settings.h"

#include <array>
#include <string>

#include "protocol/control_ids.h"
#include "protocol/decimal.h"
#include "protocol/device_text.h"
#include "protocol/exchange.h"
#include "protocol/setting_bounds.h"
#include "protocol/setting_row.h"
#include "wire/big_endian.h"

namespace tarvo::protocol {
namespace {}  // namespace

// Reply: status, relay flag, period (16 bits). The period is checked and shown
// whatever the flag says.
Outcome GetLoraHopData(OperationContext& ctx) {
  Form& form = ctx.form;
  // The controls are cleared first, so a failed or out-of-range read leaves them empty rather than
  // stale.
  form.SetChecked(ctl::kLoraHopFlag, false);
  form.SetText(ctl::kLoraHopPeriod, "");
  LogProgress(form, "Getting", "LoRa Hop data");
  const auto checked = CheckGetReply(Exchange(ctx, cmd::kGetLoraHopData, {}), std::nullopt, 3);
  if (!checked.ok()) return Report(form, checked.failure);
  // value[0] is the relay flag and value[1..2] the period; for example, bytes 01 00 3C give flag
  // on and period 60.
  const std::uint32_t period = wire::BigEndian(checked.value.subspan(1, 2));
  // The range is checked before anything is shown, so a bad period also leaves the flag unticked.
  if (!bounds::kLoraHopPeriod.Holds(period)) return Report(form, Outcome::kOutOfRange);
  form.SetChecked(ctl::kLoraHopFlag, checked.value[0] != 0);
  form.SetText(ctl::kLoraHopPeriod, std::to_string(period));
  return Report(form, Outcome::kSuccess);
}

// Unticked: the single byte 0, the period not even read.
BuiltRequest BuildLoraHopData(const ValueSource& values, int) {
  SetRequest request{.code = cmd::kSetLoraHopData, .data = {0}};
  if (values.form.IsChecked(ctl::kLoraHopFlag)) {
    const std::string text = ReadEdit(values, ctl::kLoraHopPeriod, 7);
    // An empty edit is an error before any parsing takes place.
    if (text.empty()) return Outcome::kError;
    const std::int64_t period = ParseDecimal(text);
    if (!bounds::kLoraHopPeriod.Holds(period)) return Outcome::kOutOfRange;
    // The single byte becomes the flag 1 followed by two period bytes.
    request.data = {1, 0, 0};
    wire::PutBigEndian(static_cast<std::uint32_t>(period), std::span(request.data).subspan(1, 2));
  }
  return request;
}

Outcome SetLoraHopData(OperationContext& ctx) {
  LogProgress(ctx.form, "Setting", "LoRa Hop data");
  return FinishSet(ctx, BuildLoraHopData(ctx.values(), 0));
}

// Plan byte 0 selects row 1 ("EU863-870"), 1 selects row 2 ("RU864-870").
Outcome GetLoraBand(OperationContext& ctx) {
  Form& form = ctx.form;
  // Clearing the selection first means a failed read leaves no band selected.
  form.Select(ctl::kLoraBand, -1);
  LogProgress(form, "Getting", "LoRa band");
  const auto checked = CheckGetReply(Exchange(ctx, cmd::kGetLoraBand, {}), std::nullopt, 1);
  if (!checked.ok()) return Report(form, checked.failure);
  const std::uint8_t plan = checked.value[0];
  if (plan > 1) return Report(form, Outcome::kOutOfRange);
  // Select returns false when the list has no such row, which is reported as a plain error.
  if (!form.Select(ctl::kLoraBand, plan + 1)) return Report(form, Outcome::kError);
  return Report(form, Outcome::kSuccess);
}

BuiltRequest BuildLoraBand(const ValueSource& values, int) {
  const int row = values.form.Selection(ctl::kLoraBand);
  // No selection (-1) or row 0 is refused. Row 2 sends plan byte 1.
  if (row <= 0) return Outcome::kError;
  return SetRequest{.code = cmd::kSetLoraBand, .data = {static_cast<std::uint8_t>(row - 1)}};
}

Outcome SetLoraBand(OperationContext& ctx) {
  LogProgress(ctx.form, "Setting", "LoRa band");
  return FinishSet(ctx, BuildLoraBand(ctx.values(), 0));
}

}  // namespace tarvo::protocol
