// The one open serial port: exclusive open with DTR raised, whole-frame
// writes, single-byte reads with a per-byte timeout.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "link/unique_fd.h"

namespace tarvo::link {

// What a single-byte read found.
struct ReadResult {
  enum class Status { kByte, kTimeout, kFailed };
  Status status = Status::kFailed;
  std::uint8_t byte = 0;

  bool ok() const { return status == Status::kByte; }
};

class SerialChannel {
 public:
  SerialChannel() = default;
  SerialChannel(const SerialChannel&) = delete;
  SerialChannel& operator=(const SerialChannel&) = delete;
  ~SerialChannel() { ClosePort(); }

  // Opens `path` read/write for this program alone and puts the line in raw
  // 8-bit mode (speed untouched). False when the port cannot be opened or is
  // held by someone else; no port is open then.
  bool OpenPort(const std::string& path);
  // Drops DTR and closes. True with no port open. False when close() reported
  // an error; the descriptor is released all the same (Linux frees it), so the
  // port never counts as open afterwards.
  bool ClosePort();
  bool IsOpen() const { return fd_.valid(); }
  // errno of the last failed OpenPort or ClosePort, for the log.
  int lastError() const { return lastError_; }

  // Writes the whole frame; a short write starts again from the first byte
  // (the frame's leading 0x00 makes the receiver drop the partial copy).
  bool WriteFrame(std::span<const std::uint8_t> frame);
  // Waits at most timeoutMs for one byte. A closed far end, an unplugged
  // adapter or a read error is kFailed at once, never a byte.
  ReadResult ReadByte(std::uint32_t timeoutMs);

 private:
  UniqueFd fd_;
  int lastError_ = 0;
};

}  // namespace tarvo::link
