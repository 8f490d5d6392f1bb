/*
 * Runs the one-shot hardware tests. Each public function logs its own progress line, sends its
 * command through Exchange, and accepts only a one-byte reply whose status is 0. ToggleLed sends
 * the LED number as its single request byte, while the voice and vibration tests send an empty
 * request. kFunctions lists them for the registry, where ToggleLed takes an index with two values
 * and the others are wrapped by WithoutIndex.
 */
#include "protocol/hardware_tests.h"

#include <array>

#include "protocol/exchange.h"
#include "protocol/setting_row.h"

namespace tarvo::protocol {
namespace {

// A test succeeds on the status byte 0 alone; any other reply is an ack error.
Outcome RunTest(OperationContext& ctx, std::string_view progress, CommandCode code,
                std::span<const std::uint8_t> request) {
  ctx.form.AppendLog(progress);
  const auto reply = Exchange(ctx, code, request);
  if (!reply) return Report(ctx.form, Outcome::kCmdSendingError);
  // The length is tested before data[0] is read. Unlike CheckSetReply, a malformed reply counts as
  // an ack error here.
  const bool accepted = reply->dataLength == 1 && reply->consistent() && reply->data[0] == 0;
  return Report(ctx.form, accepted ? Outcome::kSuccess : Outcome::kAckError);
}

const NamedOperation kFunctions[] = {
    {.name = "ToggleLed",
     .kind = OperationKind::kTest,
     .code = cmd::kToggleLed,
     .indexCount = 2,
     .run = ToggleLed},
    {.name = "SwitchOnVoice",
     .kind = OperationKind::kTest,
     .code = cmd::kSwitchOnVoice,
     .run = WithoutIndex<SwitchOnVoice>},
    {.name = "SwitchOnVibro",
     .kind = OperationKind::kTest,
     .code = cmd::kSwitchOnVibro,
     .run = WithoutIndex<SwitchOnVibro>},
};

}  // namespace

std::span<const NamedOperation> HardwareTestOperations() {
  return kFunctions;
}

Outcome ToggleLed(OperationContext& ctx, int led) {
  // Any other LED number returns kNone before anything is logged or sent.
  if (led != 0 && led != 1) return Outcome::kNone;
  const std::array<std::uint8_t, 1> request{static_cast<std::uint8_t>(led)};
  return RunTest(ctx, led == 0 ? "Toggle green led...   " : "Toggle red led...   ", cmd::kToggleLed,
                 request);
}

Outcome SwitchOnVoice(OperationContext& ctx) {
  return RunTest(ctx, "Switching on voice...   ", cmd::kSwitchOnVoice, {});
}

Outcome SwitchOnVibro(OperationContext& ctx) {
  return RunTest(ctx, "Switching on vibro...   ", cmd::kSwitchOnVibro, {});
}

}  // namespace tarvo::protocol
