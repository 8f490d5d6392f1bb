#include "protocol/log_flags.h"

#include <array>

#include "protocol/exchange.h"
#include "protocol/groups.h"

namespace tarvo::protocol {
namespace {

// The bit order follows the device's modules, not the boxes' ids.
constexpr std::array kBits{
    LogFlagBit{0, 2006},   // GSM_LL
    LogFlagBit{1, 2007},   // GSM_LL rx
    LogFlagBit{2, 2008},   // GSM_LL tx
    LogFlagBit{3, 2009},   // GSM
    LogFlagBit{4, 2014},   // LBLE_LL
    LogFlagBit{5, 2015},   // LBLE_LL rx
    LogFlagBit{6, 2016},   // LBLE_LL tx
    LogFlagBit{7, 2017},   // LBLE
    LogFlagBit{8, 2018},   // GNSS_LL
    LogFlagBit{9, 2019},   // GNSS_LL rx
    LogFlagBit{10, 2020},  // GNSS_LL tx
    LogFlagBit{11, 2021},  // GNSS
    LogFlagBit{12, 2024},  // SENS
    LogFlagBit{13, 2025},  // DISP
    LogFlagBit{14, 2010},  // WiFi_LL
    LogFlagBit{15, 2011},  // WiFi_LL rx
    LogFlagBit{16, 2012},  // WiFi_LL tx
    LogFlagBit{17, 2013},  // WiFi
    LogFlagBit{18, 2029},  // XNB_LL
    LogFlagBit{19, 2030},  // XNB_LL rx
    LogFlagBit{20, 2031},  // XNB_LL tx
    LogFlagBit{21, 2032},  // XNB
    LogFlagBit{22, 2022},  // BLE
    LogFlagBit{23, 2023},  // LORA
    LogFlagBit{31, 2026},  // Save in file
};

const NamedOperation kFunctions[] = {
    {"GetLogFlags", 0, WithoutIndex<GetLogFlags>},
    {"SetLogFlags", 0, WithoutIndex<SetLogFlags>},
};

}  // namespace

OperationGroup LogFlags() {
  return {{}, kFunctions};
}

std::span<const LogFlagBit> LogFlagBits() {
  return kBits;
}

std::uint32_t LogFlagWord(const Form& form) {
  std::uint32_t word = 0;
  for (const auto& flag : kBits) {
    if (form.IsChecked(flag.box)) word |= std::uint32_t{1} << flag.bit;
  }
  return word;
}

void ShowLogFlagWord(Form& form, std::uint32_t word) {
  for (const auto& flag : kBits) form.SetChecked(flag.box, ((word >> flag.bit) & 1) != 0);
}

Outcome GetLogFlags(OperationContext& ctx) {
  Form& form = ctx.form;
  LogProgress(form, "Getting", "log flags");
  const auto checked = CheckGetReply(Exchange(ctx, cmd::kGetLogFlags, {}), std::nullopt, 4);
  if (!checked.ok()) return Report(form, checked.failure);
  ShowLogFlagWord(form, BigEndian(checked.value));
  return Report(form, Outcome::kSuccess);
}

Outcome SetLogFlags(OperationContext& ctx) {
  Form& form = ctx.form;
  LogProgress(form, "Setting", "log flags");
  const std::uint32_t word = LogFlagWord(form);
  std::array<std::uint8_t, 4> request{};
  PutBigEndian(word, request);
  return Report(form, CheckSetReply(Exchange(ctx, cmd::kSetLogFlags, request), std::nullopt));
}

}  // namespace tarvo::protocol
