// A device stand-in for tests: the far end of a real pseudo-terminal, driven
// by a small script running on its own thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "link/frame_codec.h"
#include "sys/pseudo_terminal.h"

namespace tarvo::testing {

using Bytes = std::vector<std::uint8_t>;

// What a script can do on the device side.
class PeerIO {
 public:
  explicit PeerIO(sys::UniqueFd& master) : master_(master) {}

  // The next request message (header and data), or nullopt when none is
  // complete within timeoutMs.
  std::optional<Bytes> ReadRequest(int timeoutMs = 3000);
  void Send(std::span<const std::uint8_t> bytes);
  // Each byte separately, gapMs apart.
  void SendSlowly(std::span<const std::uint8_t> bytes, int gapMs);
  // The reply message for `code` with `data`, framed.
  static Bytes ReplyFrame(link::CommandCode code, std::span<const std::uint8_t> data,
                          std::uint8_t reserved = 0);
  void SendReply(link::CommandCode code, std::span<const std::uint8_t> data) {
    Send(ReplyFrame(code, data));
  }
  // As an unplugged adapter: the port side sees a hang-up.
  void Unplug() { master_.reset(); }
  // Every byte the program wrote, as read so far.
  const Bytes& received() const { return received_; }

 private:
  sys::UniqueFd& master_;
  link::FrameDecoder decoder_;
  Bytes received_;
};

class ScriptedPeer {
 public:
  using Script = std::function<void(PeerIO&)>;

  ScriptedPeer();
  ~ScriptedPeer() { Join(); }
  const std::string& portPath() const { return pty_.portPath; }
  // Starts the script; call after the program side has opened the port.
  void Run(Script script);
  void Join();
  // Bytes the program sent that the script did not read, gathered without
  // waiting; for checks that nothing went out.
  Bytes Unread();
  const Bytes& Received() const { return io_.received(); }

 private:
  sys::PseudoTerminal pty_;
  PeerIO io_;
  std::thread thread_;
};

}  // namespace tarvo::testing
