// Motion events. Each kind has an enable box; a Set with the box unticked
// sends the single byte 0 and reads nothing else.
#include "protocol/motion_settings.h"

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
namespace {

// The immobility times: whole seconds in the edits, milliseconds (32 bits,
// high byte first) on the wire.
struct ImmobilityTime {
  ControlId edit;
  Range seconds;
};
constexpr std::array kTimes{
    ImmobilityTime{ctl::kImmobilityT1, bounds::kImmobilityStage},
    ImmobilityTime{ctl::kImmobilityT2, bounds::kImmobilityStage},
    ImmobilityTime{ctl::kImmobilityT3, bounds::kImmobilityStage},
    ImmobilityTime{ctl::kImmobilityT, bounds::kImmobilityFinal},
};
constexpr std::uint32_t kMsPerSecond = 1000;
constexpr std::size_t kTimeReadLimit = 16;

// Shock and free fall: an enable flag and a threshold that is also its row.
struct ThresholdEvent {
  std::string_view words;
  CommandCode getCode;
  CommandCode setCode;
  ControlId enable;
  ControlId list;
  std::uint8_t max;
};
constexpr ThresholdEvent kShock{"shock settings",       cmd::kGetShockSettings,
                                cmd::kSetShockSettings, ctl::kShockEnable,
                                ctl::kShockThreshold,   bounds::kShockThresholdMax};
constexpr ThresholdEvent kFfall{"ffall settings",  cmd::kGetFfallSettings, cmd::kSetFfallSettings,
                                ctl::kFfallEnable, ctl::kFfallHeight,      bounds::kFallHeightMax};

// The threshold is checked even when the event is off.
Outcome GetThreshold(OperationContext& ctx, const ThresholdEvent& event) {
  Form& form = ctx.form;
  form.SetChecked(event.enable, false);
  form.Select(event.list, -1);
  LogProgress(form, "Getting", event.words);
  const auto checked = CheckGetReply(Exchange(ctx, event.getCode, {}), std::nullopt, 2);
  if (!checked.ok()) return Report(form, checked.failure);
  const std::uint8_t threshold = checked.value[1];
  if (threshold < 1 || threshold > event.max) return Report(form, Outcome::kOutOfRange);
  form.SetChecked(event.enable, checked.value[0] != 0);
  if (!form.Select(event.list, threshold)) return Report(form, Outcome::kError);
  return Report(form, Outcome::kSuccess);
}

BuiltRequest BuildThreshold(const ValueSource& values, const ThresholdEvent& event) {
  const Form& form = values.form;
  SetRequest request{.code = event.setCode, .data = {0}};
  if (form.IsChecked(event.enable)) {
    const int row = form.Selection(event.list);
    if (row < 1 || row > event.max) return Outcome::kError;
    request.data = {1, static_cast<std::uint8_t>(row)};
  }
  return request;
}

Outcome SetThreshold(OperationContext& ctx, const ThresholdEvent& event) {
  LogProgress(ctx.form, "Setting", event.words);
  return FinishSet(ctx, BuildThreshold(ctx.values(), event));
}

}  // namespace

// Reply value: enable, horizontal, then T1, T2, T3 and T in milliseconds. The
// times are shown whatever the enable byte says; nothing is shown unless all
// four are in range.
Outcome GetImmobilitySettings(OperationContext& ctx) {
  Form& form = ctx.form;
  form.SetChecked(ctl::kImmobilityEnable, false);
  for (const auto& time : kTimes) form.SetText(time.edit, "");
  form.SetChecked(ctl::kImmobilityHorizontal, false);
  LogProgress(form, "Getting", "immobility settings");
  const auto checked = CheckGetReply(Exchange(ctx, cmd::kGetImmobilitySettings, {}), std::nullopt,
                                     2 + 4 * kTimes.size());
  if (!checked.ok()) return Report(form, checked.failure);

  std::array<std::uint32_t, kTimes.size()> seconds{};
  for (std::size_t i = 0; i < kTimes.size(); ++i) {
    seconds[i] = wire::BigEndian(checked.value.subspan(2 + 4 * i, 4)) / kMsPerSecond;
    if (!kTimes[i].seconds.Holds(seconds[i])) return Report(form, Outcome::kOutOfRange);
  }
  form.SetChecked(ctl::kImmobilityEnable, checked.value[0] != 0);
  for (std::size_t i = 0; i < kTimes.size(); ++i) {
    form.SetText(kTimes[i].edit, std::to_string(seconds[i]));
  }
  form.SetChecked(ctl::kImmobilityHorizontal, checked.value[1] != 0);
  return Report(form, Outcome::kSuccess);
}

// All four times are read before any is range-checked: an empty edit is
// reported ahead of a value out of range.
BuiltRequest BuildImmobilitySettings(const ValueSource& values, int) {
  const Form& form = values.form;
  SetRequest request{.code = cmd::kSetImmobilitySettings, .data = {0}};
  if (form.IsChecked(ctl::kImmobilityEnable)) {
    std::array<std::int64_t, kTimes.size()> seconds{};
    for (std::size_t i = 0; i < kTimes.size(); ++i) {
      const std::string text = ReadEdit(values, kTimes[i].edit, kTimeReadLimit);
      if (text.empty()) return Outcome::kError;
      seconds[i] = ParseDecimal(text);
    }
    for (std::size_t i = 0; i < kTimes.size(); ++i) {
      if (!kTimes[i].seconds.Holds(seconds[i])) return Outcome::kOutOfRange;
    }
    request.data.assign(2 + 4 * kTimes.size(), 0);
    request.data[0] = 1;
    request.data[1] = form.IsChecked(ctl::kImmobilityHorizontal) ? 1 : 0;
    for (std::size_t i = 0; i < kTimes.size(); ++i) {
      const auto ms = static_cast<std::uint32_t>(seconds[i]) * kMsPerSecond;
      wire::PutBigEndian(ms, std::span(request.data).subspan(2 + 4 * i, 4));
    }
  }
  return request;
}

Outcome SetImmobilitySettings(OperationContext& ctx) {
  LogProgress(ctx.form, "Setting", "immobility settings");
  return FinishSet(ctx, BuildImmobilitySettings(ctx.values(), 0));
}

Outcome GetShockSettings(OperationContext& ctx) {
  return GetThreshold(ctx, kShock);
}

BuiltRequest BuildShockSettings(const ValueSource& values, int) {
  return BuildThreshold(values, kShock);
}

Outcome SetShockSettings(OperationContext& ctx) {
  return SetThreshold(ctx, kShock);
}

Outcome GetFfallSettings(OperationContext& ctx) {
  return GetThreshold(ctx, kFfall);
}

BuiltRequest BuildFfallSettings(const ValueSource& values, int) {
  return BuildThreshold(values, kFfall);
}

Outcome SetFfallSettings(OperationContext& ctx) {
  return SetThreshold(ctx, kFfall);
}

}  // namespace tarvo::protocol
