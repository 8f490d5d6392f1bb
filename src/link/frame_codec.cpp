#include "link/frame_codec.h"

#include <algorithm>

namespace tarvo::link {

std::optional<WireFrame> EncodeMessage(std::span<const std::uint8_t> message) {
  if (message.empty() || message.size() > kMaxMessage) return std::nullopt;
  WireFrame frame;
  auto& out = frame.bytes;
  out[0] = 0x00;
  std::size_t codeSlot = 1;
  std::size_t pos = 2;
  // The run counts its code byte and the frame length byte.
  std::uint8_t run = 2;
  out[pos++] = static_cast<std::uint8_t>(message.size());
  for (std::uint8_t b : message) {
    if (b != 0) {
      out[pos++] = b;
      ++run;
    } else {
      out[codeSlot] = run;
      codeSlot = pos++;
      run = 1;
    }
  }
  out[codeSlot] = run;
  frame.size = pos;
  return frame;
}

std::optional<WireFrame> EncodeRequest(CommandCode code, std::span<const std::uint8_t> data) {
  if (data.size() > kMaxRequestData) return std::nullopt;
  std::array<std::uint8_t, kHeaderSize + kMaxRequestData> message{};
  message[0] = static_cast<std::uint8_t>(code >> 8);
  message[1] = static_cast<std::uint8_t>(code & 0xFF);
  message[2] = 0x00;
  message[3] = static_cast<std::uint8_t>(data.size());
  std::copy(data.begin(), data.end(), message.begin() + kHeaderSize);
  return EncodeMessage({message.data(), kHeaderSize + data.size()});
}

void FrameDecoder::Reset() {
  synced_ = false;
  blockLeft_ = 0;
  frameLength_ = 0;
  received_ = 0;
}

void FrameDecoder::Deliver() {
  synced_ = false;
  if (handler_) handler_(buffer_.data(), received_);
}

void FrameDecoder::FeedByte(std::uint8_t b) {
  if (b == 0x00) {
    // A delimiter always starts a new frame; a partial one is abandoned.
    synced_ = true;
    frameLength_ = 0;
    blockLeft_ = 0;
    received_ = 0;
    return;
  }
  if (!synced_) return;

  if (blockLeft_ == 0) {
    blockLeft_ = b;  // a COBS code byte
  } else if (frameLength_ == 0) {
    if (b > kMaxMessage) return Drop();
    frameLength_ = b;
    received_ = 0;
  } else if (received_ == frameLength_) {
    // Complete but held back by a code byte that promised more; this byte
    // only proves the frame is over.
    return Deliver();
  } else {
    buffer_[received_++] = b;
  }

  if (--blockLeft_ != 0) return;
  if (frameLength_ == 0) {
    // The implicit zero would be the frame length: such a frame holds nothing.
    return Drop();
  }
  if (received_ == frameLength_) return Deliver();
  buffer_[received_++] = 0x00;
}

}  // namespace tarvo::link
