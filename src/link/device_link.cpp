#include "link/device_link.h"

#include <algorithm>
#include <chrono>

namespace tarvo::link {
namespace {

// A receive that has taken this many bytes without a frame of its own ends
// as a timeout: a port that babbles (a GPS receiver on the wrong port, line
// noise) would otherwise keep it waiting for ever, since every byte restarts
// the per-byte wait. A few of the longest frames, with room for junk before
// a real reply.
constexpr std::size_t kMaxBytesWithoutFrame = 4 * kMaxWireFrame;

}  // namespace

DeviceLink::DeviceLink(SerialChannel& channel, LinkTiming timing)
    : channel_(channel), timing_(timing) {
  decoder_.SetHandler(
      [this](const std::uint8_t* message, std::uint8_t length) { StoreFrame(message, length); });
}

void DeviceLink::StoreFrame(const std::uint8_t* message, std::uint8_t length) {
  std::copy(message, message + length, lastFrame_.begin());
  lastLength_ = length;
  frameReady_ = true;
}

Result<void> DeviceLink::DiscardStaleBytes() {
  using Clock = std::chrono::steady_clock;
  decoder_.Reset();
  const std::uint32_t quietMs = settleNeeded_ ? timing_.settleQuietMs : 0;
  const auto giveUp = Clock::now() + std::chrono::milliseconds(timing_.settleMaxMs);
  for (;;) {
    const auto byte = channel_.ReadByte(quietMs);
    if (!byte && byte.error() != LinkError::kTimeout) return byte.error();
    if (!byte || Clock::now() >= giveUp) break;
  }
  settleNeeded_ = false;
  return {};
}

Result<Reply> DeviceLink::Transaction(CommandCode code, std::span<const std::uint8_t> data,
                                      std::uint32_t timeoutMs) {
  const auto frame = EncodeRequest(code, data);
  if (!frame) return LinkError::kWriteFailed;
  if (const auto settled = DiscardStaleBytes(); !settled) return Failed(settled.error());
  if (const auto written = channel_.WriteFrame(frame->view()); !written) {
    return Failed(written.error());
  }
  return AwaitReply(code, timeoutMs);
}

Result<Reply> DeviceLink::AwaitReply(CommandCode code, std::uint32_t timeoutMs) {
  frameReady_ = false;
  for (std::size_t taken = 0; !frameReady_; ++taken) {
    if (taken == kMaxBytesWithoutFrame) return Failed(LinkError::kTimeout);
    const auto byte = channel_.ReadByte(timeoutMs);
    if (!byte) return Failed(byte.error());
    decoder_.FeedByte(*byte);
  }
  // A frame too short to hold a header names no command: it cannot be the
  // reply, and like a reply with another code it ends the wait.
  if (lastLength_ < kHeaderSize) return Failed(LinkError::kOtherCode);
  const auto replyCode = static_cast<CommandCode>((lastFrame_[0] << 8) | lastFrame_[1]);
  if (replyCode != code) return Failed(LinkError::kOtherCode);
  const std::uint8_t dataLength = lastFrame_[3];
  const std::size_t carried = std::min<std::size_t>(dataLength, lastLength_ - kHeaderSize);
  return Reply{replyCode, dataLength, {lastFrame_.data() + kHeaderSize, carried}};
}

}  // namespace tarvo::link
