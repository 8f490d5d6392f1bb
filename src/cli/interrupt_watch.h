// Ctrl-C and kill for a command-line run: SIGINT and SIGTERM (Ctrl-C and
// Ctrl-Break on Windows) cancel the channel's wait instead of ending the
// process, so the run can close its port properly (DTR down, exclusive hold
// given up) and exit with 128 + the signal: 130 or 143.
#pragma once

#include <functional>
#include <memory>

#include "link/serial_channel.h"

namespace tarvo::cli {

class InterruptWatch {
 public:
  // From now until the watch ends, the signals cancel `channel`'s waits.
  // Where they cannot be watched they keep their usual effect.
  explicit InterruptWatch(link::SerialChannel& channel);
  // From now until the watch ends, the signals call `onSignal` (on a thread
  // of the watch's own, or the system's handler thread on Windows).
  explicit InterruptWatch(std::function<void()> onSignal);
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  // The signal that came (SIGINT 2, SIGTERM 15), 0 while none has.
  int signal() const;

 private:
  // interrupt_watch_posix.cpp, interrupt_watch_win32.cpp.
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarvo::cli
