/*
 * Maps the device's 32-bit log-flag word to and from the checkboxes listed in kBits. GetLogFlags
 * reads exactly four value bytes, decodes them big-endian and ticks the boxes. BuildLogFlags
 * encodes the ticked boxes the same way into a four-byte Set request, which SetLogFlags sends
 * through FinishSet.
 */
#include "protocol/log_flags.h"

#include <array>

#include "protocol/control_ids.h"
#include "protocol/exchange.h"
#include "protocol/setting_row.h"
#include "wire/big_endian.h"

namespace tarvo::protocol {
namespace {

// The bit order follows the device's modules, not the boxes' ids.
constexpr std::array kBits{
    LogFlagBit{0, ctl::kLogGsmLl},       LogFlagBit{1, ctl::kLogGsmLlRx},
    LogFlagBit{2, ctl::kLogGsmLlTx},     LogFlagBit{3, ctl::kLogGsm},
    LogFlagBit{4, ctl::kLogLbleLl},      LogFlagBit{5, ctl::kLogLbleLlRx},
    LogFlagBit{6, ctl::kLogLbleLlTx},    LogFlagBit{7, ctl::kLogLble},
    LogFlagBit{8, ctl::kLogGnssLl},      LogFlagBit{9, ctl::kLogGnssLlRx},
    LogFlagBit{10, ctl::kLogGnssLlTx},   LogFlagBit{11, ctl::kLogGnss},
    LogFlagBit{12, ctl::kLogSens},       LogFlagBit{13, ctl::kLogDisp},
    LogFlagBit{14, ctl::kLogWifiLl},     LogFlagBit{15, ctl::kLogWifiLlRx},
    LogFlagBit{16, ctl::kLogWifiLlTx},   LogFlagBit{17, ctl::kLogWifi},
    LogFlagBit{18, ctl::kLogXnbLl},      LogFlagBit{19, ctl::kLogXnbLlRx},
    LogFlagBit{20, ctl::kLogXnbLlTx},    LogFlagBit{21, ctl::kLogXnb},
    LogFlagBit{22, ctl::kLogBle},        LogFlagBit{23, ctl::kLogLora},
    LogFlagBit{31, ctl::kLogSaveInFile},
};

}  // namespace

std::span<const LogFlagBit> LogFlagBits() {
  return kBits;
}

std::uint32_t LogFlagWord(const Form& form) {
  std::uint32_t word = 0;
  for (const auto& flag : kBits) {
    // Example: with only the boxes for bit 3 and bit 31 ticked, the word is 0x80000008.
    if (form.IsChecked(flag.box)) word |= std::uint32_t{1} << flag.bit;
  }
  return word;
}

void ShowLogFlagWord(Form& form, std::uint32_t word) {
  // Every listed box is either ticked or cleared, so no earlier tick survives. Bits without a box
  // are ignored.
  for (const auto& flag : kBits) form.SetChecked(flag.box, ((word >> flag.bit) & 1) != 0);
}

Outcome GetLogFlags(OperationContext& ctx) {
  Form& form = ctx.form;
  LogProgress(form, "Getting", "log flags");
  // A bare status byte with no word is an ack error, not an empty success.
  const auto checked = CheckGetReply(Exchange(ctx, cmd::kGetLogFlags, {}), std::nullopt, 4);
  if (!checked.ok()) return Report(form, checked.failure);
  ShowLogFlagWord(form, wire::BigEndian(checked.value));
  return Report(form, Outcome::kSuccess);
}

// The int argument is unused; it keeps the signature shared with the indexed builders.
BuiltRequest BuildLogFlags(const ValueSource& values, int) {
  // The four zero bytes must exist before PutBigEndian writes into them.
  SetRequest request{.code = cmd::kSetLogFlags, .data = std::vector<std::uint8_t>(4)};
  wire::PutBigEndian(LogFlagWord(values.form), request.data);
  return request;
}

Outcome SetLogFlags(OperationContext& ctx) {
  LogProgress(ctx.form, "Setting", "log flags");
  return FinishSet(ctx, BuildLogFlags(ctx.values(), 0));
}

}  // namespace tarvo::protocol
