#include "link/device_link.h"

#include <algorithm>

namespace tarvo::link {

DeviceLink::DeviceLink(SerialChannel& channel) : channel_(channel) {
  decoder_.SetHandler(
      [this](const std::uint8_t* message, std::uint8_t length) { StoreFrame(message, length); });
}

void DeviceLink::StoreFrame(const std::uint8_t* message, std::uint8_t length) {
  std::copy(message, message + length, lastFrame_.begin());
  lastLength_ = length;
  frameReady_ = true;
}

std::optional<Reply> DeviceLink::Transaction(CommandCode code, std::span<const std::uint8_t> data,
                                             std::uint32_t timeoutMs) {
  const auto frame = EncodeRequest(code, data);
  if (!frame || !channel_.WriteFrame(frame->view())) return std::nullopt;
  return AwaitReply(code, timeoutMs);
}

std::optional<Reply> DeviceLink::AwaitReply(CommandCode code, std::uint32_t timeoutMs) {
  frameReady_ = false;
  while (!frameReady_) {
    const ReadResult read = channel_.ReadByte(timeoutMs);
    if (!read.ok()) return std::nullopt;
    decoder_.FeedByte(read.byte);
  }
  // A frame too short to hold a header names no command: it cannot be the
  // reply, and like a reply with another code it ends the wait.
  if (lastLength_ < kHeaderSize) return std::nullopt;
  const auto replyCode = static_cast<CommandCode>((lastFrame_[0] << 8) | lastFrame_[1]);
  if (replyCode != code) return std::nullopt;
  const std::uint8_t dataLength = lastFrame_[3];
  const std::size_t carried = std::min<std::size_t>(dataLength, lastLength_ - kHeaderSize);
  return Reply{replyCode, dataLength, {lastFrame_.data() + kHeaderSize, carried}};
}

}  // namespace tarvo::link
