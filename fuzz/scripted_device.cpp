#include "scripted_device.h"

#include "link/serial_channel.h"

namespace tarvo::fuzz {
namespace {

thread_local ScriptedDevice* current = nullptr;

}  // namespace

ScriptedDevice::ScriptedDevice(std::span<const DeviceReply> replies, bool portGoneAtEnd)
    : replies_(replies), portGoneAtEnd_(portGoneAtEnd) {
  requestDecoder_.SetHandler([this](const std::uint8_t* message, std::uint8_t length) {
    if (length >= 2)
      requests_.push_back(static_cast<link::CommandCode>((message[0] << 8) | message[1]));
  });
  current = this;
}

ScriptedDevice::~ScriptedDevice() {
  current = nullptr;
}

ScriptedDevice* ScriptedDevice::Current() {
  return current;
}

link::Result<void> ScriptedDevice::Write(std::span<const std::uint8_t> frame) {
  ++calls_;
  if (Gone()) return link::LinkError::kPortGone;
  if (frame.empty()) return link::LinkError::kWriteFailed;
  // A frame starts with its delimiter, so a partial frame left in the
  // decoder by an earlier write is dropped, as the device would drop it.
  for (std::uint8_t b : frame) requestDecoder_.FeedByte(b);
  if (next_ < replies_.size()) {
    const DeviceReply& reply = replies_[next_++];
    for (std::size_t i = 0; i < reply.bytes.size(); ++i) {
      if (i == reply.quietAfter) line_.push_back(kQuiet);
      line_.push_back(reply.bytes[i]);
    }
  }
  return {};
}

link::Result<std::uint8_t> ScriptedDevice::Read() {
  ++calls_;
  if (Gone()) return link::LinkError::kPortGone;
  if (line_.empty()) return link::LinkError::kTimeout;
  const int next = line_.front();
  line_.pop_front();
  if (next == kQuiet) return link::LinkError::kTimeout;
  return static_cast<std::uint8_t>(next);
}

}  // namespace tarvo::fuzz

// The serial channel of the fuzz target, as one more platform beside
// serial_channel_posix.cpp: no port, no descriptors, no waiting.
namespace tarvo::link {

struct SerialChannel::Impl {};

SerialChannel::SerialChannel() = default;

SerialChannel::~SerialChannel() = default;

sys::Result<void, SystemError> SerialChannel::OpenPort(const std::string&) {
  return {};
}

sys::Result<void, SystemError> SerialChannel::ClosePort() {
  return {};
}

bool SerialChannel::IsOpen() const {
  return fuzz::ScriptedDevice::Current() != nullptr;
}

Result<void> SerialChannel::WriteFrame(std::span<const std::uint8_t> frame) {
  auto* device = fuzz::ScriptedDevice::Current();
  return device ? device->Write(frame) : Result<void>(LinkError::kPortGone);
}

Result<std::uint8_t> SerialChannel::ReadByte(std::uint32_t) {
  auto* device = fuzz::ScriptedDevice::Current();
  return device ? device->Read() : Result<std::uint8_t>(LinkError::kPortGone);
}

void SerialChannel::RequestCancel() {}

void SerialChannel::ClearCancel() {}

bool SerialChannel::CancelRequested() const {
  return false;
}

}  // namespace tarvo::link
