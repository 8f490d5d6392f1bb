// The device as the operation fuzzer plays it: the far end of an in-memory
// serial channel. Each request the program writes releases the next reply of
// the script; reads take its bytes one at a time and time out at once when
// none is waiting, so a starved operation ends without any real wait.
//
// The fuzz target links this file's SerialChannel in place of the platform's
// (src/link/serial_channel_posix.cpp is left out of it): DeviceLink, the handshake
// and every operation above them are the program's own code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "link/frame_codec.h"
#include "link/link_result.h"
#include "operation_input.h"

namespace tarvo::fuzz {

class ScriptedDevice {
 public:
  ScriptedDevice(std::span<const DeviceReply> replies, bool portGoneAtEnd);
  // The channel of this thread plays this device while it lives.
  ~ScriptedDevice();
  ScriptedDevice(const ScriptedDevice&) = delete;
  ScriptedDevice& operator=(const ScriptedDevice&) = delete;

  static ScriptedDevice* Current();

  // Puts bytes on the line at once, as a device sending unasked.
  void Preload(std::span<const std::uint8_t> bytes) {
    line_.insert(line_.end(), bytes.begin(), bytes.end());
  }

  // What the channel does.
  link::Result<void> Write(std::span<const std::uint8_t> frame);
  link::Result<std::uint8_t> Read();

  // Every call the program made on the channel so far.
  std::size_t calls() const { return calls_; }
  // The command code of every request that went out, in order.
  const std::vector<link::CommandCode>& requests() const { return requests_; }

 private:
  bool Gone() const { return portGoneAtEnd_ && next_ == replies_.size() && line_.empty(); }

  std::span<const DeviceReply> replies_;
  bool portGoneAtEnd_;
  std::size_t next_ = 0;
  // What waits on the line: a byte, or kQuiet where one read times out.
  static constexpr int kQuiet = -1;
  std::deque<int> line_;
  std::size_t calls_ = 0;
  std::vector<link::CommandCode> requests_;
  link::FrameDecoder requestDecoder_;
};

}  // namespace tarvo::fuzz
