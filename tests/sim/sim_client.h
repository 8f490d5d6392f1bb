// A small program-side client for the simulated device: a real serial
// channel on the simulator's pseudo-terminal and the link's transaction.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/device_link.h"
#include "link/serial_channel.h"
#include "sim/simulator.h"
#include "support/temp_folder.h"

namespace tarvo::sim::testing {

using Frames = std::vector<Bytes>;

inline Bytes Text(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

inline Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The exact wire bytes of a reply message (reserved byte 0).
inline Bytes WireOf(CommandCode code, const Bytes& data, int lengthByte = -1) {
  Bytes message{static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code), 0,
                static_cast<std::uint8_t>(lengthByte < 0 ? data.size() : lengthByte)};
  message.insert(message.end(), data.begin(), data.end());
  const auto frame = link::EncodeMessage(message);
  return frame ? Bytes(frame->view().begin(), frame->view().end()) : Bytes{};
}

class SimClient {
 public:
  explicit SimClient(const std::string& port) { EXPECT_TRUE(channel_.OpenPort(port)) << port; }

  // The reply data of one request, or nullopt when the transaction failed.
  std::optional<Bytes> Ask(CommandCode code, const Bytes& data = {},
                           std::uint32_t timeoutMs = 500) {
    const auto reply = link_.Transaction(code, data, timeoutMs);
    if (!reply) return std::nullopt;
    return Bytes(reply->data.begin(), reply->data.end());
  }

  // Every frame of a reply, following the more-frames flag of the paired
  // devices' list.
  Frames AskAll(CommandCode code, const Bytes& data = {}) {
    Frames frames;
    auto reply = link_.Transaction(code, data, 500);
    while (reply) {
      frames.emplace_back(reply->data.begin(), reply->data.end());
      if (code != cmd::kGetBleAuxData || frames.back().empty() || frames.back()[0] != 1) break;
      reply = link_.AwaitReply(code, 500);
    }
    return frames;
  }

  // Writes bytes as they are, framed or not.
  void SendRaw(const Bytes& bytes) { ASSERT_TRUE(channel_.WriteFrame(bytes)); }
  void SendRequest(CommandCode code, const Bytes& data) {
    const auto frame = link::EncodeRequest(code, data);
    ASSERT_TRUE(frame);
    SendRaw(Bytes(frame->view().begin(), frame->view().end()));
  }

  // Every byte that arrives until none comes for quietMs; `failed` tells
  // whether the port went away.
  Bytes ReadUntilQuiet(std::uint32_t quietMs, bool* failed = nullptr) {
    Bytes bytes;
    for (;;) {
      const auto read = channel_.ReadByte(quietMs);
      if (!read) {
        if (failed) *failed = read.error() == link::LinkError::kPortGone;
        return bytes;
      }
      bytes.push_back(*read);
    }
  }

  link::DeviceLink& link() { return link_; }
  link::SerialChannel& channel() { return channel_; }

 private:
  link::SerialChannel channel_;
  link::DeviceLink link_{channel_};
};

inline std::unique_ptr<Simulator> StartSim(SimulatorOptions options = {}) {
  std::string error;
  auto sim = Simulator::Start(std::move(options), error);
  EXPECT_TRUE(sim) << error;
  return sim;
}

using ::tarvo::testing::TempFolder;

}  // namespace tarvo::sim::testing
