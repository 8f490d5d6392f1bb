// Motion events. Each kind has an enable box; a Set with the box unticked
// sends the single byte 0 and reads nothing else.
#include "protocol/motion_settings.h"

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
constexpr ThresholdEvent kShock{"shock settings",  cmd::kGetShockSettings, cmd::kSetShockSettings,
                                ctl::kShockEnable, ctl::kShockThreshold,   15};
constexpr ThresholdEvent kFfall{"ffall settings",  cmd::kGetFfallSettings, cmd::kSetFfallSettings,
                                ctl::kFfallEnable, ctl::kFfallHeight,      5};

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

Outcome SetThreshold(OperationContext& ctx, const ThresholdEvent& event) {
  Form& form = ctx.form;
  LogProgress(form, "Setting", event.words);
  std::array<std::uint8_t, 2> request{0, 0};
  std::size_t length = 1;
  if (form.IsChecked(event.enable)) {
    const int row = form.Selection(event.list);
    if (row < 1 || row > event.max) return Report(form, Outcome::kError);
    request = {1, static_cast<std::uint8_t>(row)};
    length = 2;
  }
  const auto reply = Exchange(ctx, event.setCode, {request.data(), length});
  return Report(form, CheckSetReply(reply, std::nullopt));
}

const NamedOperation kFunctions[] = {
    {.name = "GetImmobilitySettings",
     .kind = OperationKind::kRead,
     .code = cmd::kGetImmobilitySettings,
     .run = WithoutIndex<GetImmobilitySettings>},
    {.name = "SetImmobilitySettings",
     .kind = OperationKind::kWrite,
     .code = cmd::kSetImmobilitySettings,
     .run = WithoutIndex<SetImmobilitySettings>},
    {.name = "GetShockSettings",
     .kind = OperationKind::kRead,
     .code = cmd::kGetShockSettings,
     .run = WithoutIndex<GetShockSettings>},
    {.name = "SetShockSettings",
     .kind = OperationKind::kWrite,
     .code = cmd::kSetShockSettings,
     .run = WithoutIndex<SetShockSettings>},
    {.name = "GetFfallSettings",
     .kind = OperationKind::kRead,
     .code = cmd::kGetFfallSettings,
     .run = WithoutIndex<GetFfallSettings>},
    {.name = "SetFfallSettings",
     .kind = OperationKind::kWrite,
     .code = cmd::kSetFfallSettings,
     .run = WithoutIndex<SetFfallSettings>},
};

}  // namespace

OperationGroup MotionSettings() {
  return {{}, kFunctions};
}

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
Outcome SetImmobilitySettings(OperationContext& ctx) {
  Form& form = ctx.form;
  LogProgress(form, "Setting", "immobility settings");
  std::array<std::uint8_t, 2 + 4 * kTimes.size()> request{};
  std::size_t length = 1;
  if (form.IsChecked(ctl::kImmobilityEnable)) {
    std::array<std::int64_t, kTimes.size()> seconds{};
    for (std::size_t i = 0; i < kTimes.size(); ++i) {
      const std::string text = ReadEdit(ctx, kTimes[i].edit, kTimeReadLimit);
      if (text.empty()) return Report(form, Outcome::kError);
      seconds[i] = ParseDecimal(text);
    }
    for (std::size_t i = 0; i < kTimes.size(); ++i) {
      if (!kTimes[i].seconds.Holds(seconds[i])) {
        return Report(form, Outcome::kOutOfRange);
      }
    }
    request[0] = 1;
    request[1] = form.IsChecked(ctl::kImmobilityHorizontal) ? 1 : 0;
    for (std::size_t i = 0; i < kTimes.size(); ++i) {
      const auto ms = static_cast<std::uint32_t>(seconds[i]) * kMsPerSecond;
      wire::PutBigEndian(ms, std::span(request).subspan(2 + 4 * i, 4));
    }
    length = request.size();
  }
  const auto reply = Exchange(ctx, cmd::kSetImmobilitySettings, {request.data(), length});
  return Report(form, CheckSetReply(reply, std::nullopt));
}

Outcome GetShockSettings(OperationContext& ctx) {
  return GetThreshold(ctx, kShock);
}

Outcome SetShockSettings(OperationContext& ctx) {
  return SetThreshold(ctx, kShock);
}

Outcome GetFfallSettings(OperationContext& ctx) {
  return GetThreshold(ctx, kFfall);
}

Outcome SetFfallSettings(OperationContext& ctx) {
  return SetThreshold(ctx, kFfall);
}

}  // namespace tarvo::protocol
