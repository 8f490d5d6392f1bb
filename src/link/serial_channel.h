// The one open serial port: exclusive open with DTR raised, whole-frame
// writes, single-byte reads with a per-byte timeout, and a cancel handle that
// ends any wait from another thread or a signal handler.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "link/link_result.h"
#include "sys/unique_fd.h"

namespace tarvo::link {

class SerialChannel {
 public:
  SerialChannel();
  SerialChannel(const SerialChannel&) = delete;
  SerialChannel& operator=(const SerialChannel&) = delete;
  ~SerialChannel() { ClosePort(); }

  // Opens `path` read/write for this program alone, puts the line in raw
  // 8-bit mode (speed untouched) and asks the driver for low latency where it
  // has such a mode. False when the port cannot be opened or is held by
  // someone else; no port is open then.
  bool OpenPort(const std::string& path);
  // Drops DTR, gives up the exclusive hold and closes. True with no port
  // open. False when close() reported an error; the descriptor is released
  // all the same (Linux frees it), so the port never counts as open afterwards.
  bool ClosePort();
  bool IsOpen() const { return fd_.valid(); }
  // errno of the last failed OpenPort or ClosePort, for the log.
  int lastError() const { return lastError_; }

  // Writes the whole frame; a short write starts again from the first byte
  // (the frame's leading 0x00 makes the receiver drop the partial copy).
  // kPortGone without a port or on a hang-up, kWriteFailed when the port
  // takes no frame, kCancelled after RequestCancel.
  Result<void> WriteFrame(std::span<const std::uint8_t> frame);
  // Waits at most timeoutMs for one byte (0: only what is there already).
  // A closed far end, an unplugged adapter or a read error is kPortGone at
  // once, never a byte; kTimeout when none came, kCancelled after
  // RequestCancel.
  Result<std::uint8_t> ReadByte(std::uint32_t timeoutMs);

  // Ends the wait of ReadByte or WriteFrame running now on another thread,
  // and fails every wait after it at once with kCancelled, until
  // ClearCancel. Thread-safe and async-signal-safe (one write to an eventfd).
  void RequestCancel();
  // Lets waits run again; called before each operation.
  void ClearCancel();
  bool CancelRequested() const;

 private:
  sys::UniqueFd fd_;
  // Readable while a cancel is pending; lives as long as the channel, port
  // or not, so a cancel that comes between two ports is not lost.
  sys::UniqueFd cancel_;
  int lastError_ = 0;
};

}  // namespace tarvo::link
