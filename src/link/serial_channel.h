// The one open serial port: exclusive open with DTR raised, whole-frame
// writes, single-byte reads with a per-byte timeout, and a cancel handle that
// ends any wait from another thread or a signal handler.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "link/link_result.h"
#include "sys/result.h"

namespace tarvo::link {

// The system's code for why a port could not be opened or closed: errno, or
// GetLastError() on Windows; ClassifyOpenFailure turns it into words.
struct SystemError {
  int code;
};

class SerialChannel {
 public:
  SerialChannel();
  SerialChannel(const SerialChannel&) = delete;
  SerialChannel& operator=(const SerialChannel&) = delete;
  ~SerialChannel();

  // Opens `path` (a device such as /dev/ttyUSB0, or \\.\COM7 on Windows)
  // read/write for this program alone, puts the line in raw 8-bit mode (speed
  // untouched) and asks the driver for low latency where it has such a mode.
  // Fails when the port cannot be opened or is held by someone else; no port
  // is open then.
  sys::Result<void, SystemError> OpenPort(const std::string& path);
  // Drops DTR, gives up the exclusive hold and closes. Done with no port
  // open. Fails when the close reported an error; the port is released all
  // the same (the system frees it), so it never counts as open afterwards.
  sys::Result<void, SystemError> ClosePort();
  bool IsOpen() const;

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
  // ClearCancel. Thread-safe and async-signal-safe (one write to an eventfd,
  // or one SetEvent on Windows).
  void RequestCancel();
  // Lets waits run again; called before each operation.
  void ClearCancel();
  bool CancelRequested() const;

 private:
  // The platform's handles: serial_channel_posix.cpp, serial_channel_win32.cpp.
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarvo::link
