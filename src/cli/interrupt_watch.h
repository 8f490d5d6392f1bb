// Ctrl-C and kill for a command-line run: SIGINT and SIGTERM cancel the
// channel's wait instead of ending the process, so the run can close its port
// properly (DTR down, exclusive hold given up) and exit with 128 + signal.
#pragma once

#include <signal.h>

#include <atomic>
#include <thread>

#include "link/serial_channel.h"
#include "sys/unique_fd.h"

namespace tarvo::cli {

class InterruptWatch {
 public:
  // Blocks SIGINT and SIGTERM in the calling thread (and the threads it
  // starts later) and watches for them on a thread of its own. Where that is
  // impossible the signals keep their usual effect.
  explicit InterruptWatch(link::SerialChannel& channel);
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  // The signal that came, 0 while none has.
  int signal() const { return signal_.load(); }

 private:
  void Watch();

  link::SerialChannel& channel_;
  sigset_t previousMask_{};
  sys::UniqueFd signals_;
  sys::UniqueFd stop_;
  std::atomic<int> signal_{0};
  std::thread thread_;
};

}  // namespace tarvo::cli
