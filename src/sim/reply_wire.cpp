#include "sim/reply_wire.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tarvo::sim {
namespace {

// Line noise: never 0x00, which would look like the start of a frame.
constexpr std::array<std::uint8_t, 8> kNoise{0xFF, 0x12, 0xA5, 0x5A, 0x7E, 0xC3, 0x81, 0x3C};

}  // namespace

WirePlan PlanReply(CommandCode code, const ReplyFrame& frame, const Fault* fault) {
  WirePlan plan;
  plan.before = frame.delay;
  // A plain test rather than an optional kind: GCC's optimiser flags the
  // optional as maybe-uninitialized in release builds.
  const auto is = [fault](FaultKind kind) { return fault != nullptr && fault->kind == kind; };
  if (is(FaultKind::kNoReply)) {
    plan.send = false;
    return plan;
  }

  CommandCode replyCode = code;
  if (is(FaultKind::kWrongCode)) {
    replyCode = static_cast<CommandCode>(fault->ParamOr(code + 1u));
  }
  Bytes data = frame.data;
  if (data.size() > link::kMaxReplyData) data.resize(link::kMaxReplyData);
  if (is(FaultKind::kWrongLength)) {
    if (data.size() < link::kMaxReplyData) {
      data.push_back(0x00);
    } else {
      data.pop_back();
    }
  }
  Bytes message{static_cast<std::uint8_t>(replyCode >> 8), static_cast<std::uint8_t>(replyCode),
                0x00, static_cast<std::uint8_t>(data.size())};
  message.insert(message.end(), data.begin(), data.end());
  if (is(FaultKind::kLengthOverrun)) {
    // Built by hand: the length byte promises more than the frame carries.
    message[3] =
        static_cast<std::uint8_t>(std::min<std::uint32_t>(255, data.size() + fault->ParamOr(4)));
  }
  const auto wire = link::EncodeMessage(message);
  if (!wire) {
    plan.send = false;
    return plan;
  }
  const auto view = wire->view();
  if (is(FaultKind::kNoise)) {
    const std::uint32_t count = std::min(fault->ParamOr(3), kMaxNoise);
    for (std::uint32_t i = 0; i < count; ++i) plan.bytes.push_back(kNoise[i % kNoise.size()]);
  }
  plan.bytes.insert(plan.bytes.end(), view.begin(), view.end());
  if (fault == nullptr) return plan;
  switch (fault->kind) {
    case FaultKind::kDropByte:
      // Never the leading delimiter: the frame must start and then starve.
      plan.bytes.erase(plan.bytes.begin() + static_cast<std::ptrdiff_t>(plan.bytes.size() / 2));
      break;
    case FaultKind::kByteGap:
      plan.gap = std::chrono::milliseconds(fault->ParamOr(100));
      break;
    case FaultKind::kLateReply:
      plan.before += std::chrono::milliseconds(fault->ParamOr(1000));
      break;
    case FaultKind::kUnplug:
      plan.unplugAfter = plan.bytes.size() / 2;
      break;
    default:
      break;
  }
  return plan;
}

std::string Hex(std::span<const std::uint8_t> bytes) {
  std::string text;
  char digits[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(digits, sizeof digits, text.empty() ? "%02X" : " %02X", b);
    text += digits;
  }
  return text;
}

}  // namespace tarvo::sim
