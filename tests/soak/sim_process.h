// tarvo-sim as a child process, for the soak: its port, and what its trace
// says it did, stamped with when it said so.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sys/unique_fd.h"

namespace tarvo::soak {

using Clock = std::chrono::steady_clock;

struct TraceEvent {
  Clock::time_point at;
  bool request = false;  // "-> ...": a request came in
  std::size_t sent = 0;  // "<- ...": bytes the device put on the wire
  bool fault = false;    // "   fault ...": a fault was committed
};

class SimProcess {
 public:
  // Starts `program` with `args` (--trace is added) and waits for its port.
  static std::unique_ptr<SimProcess> Start(const std::string& program,
                                           const std::vector<std::string>& args,
                                           std::string& error);
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;
  ~SimProcess();

  const std::string& portPath() const { return portPath_; }
  // The events stamped within [from, to].
  std::vector<TraceEvent> Events(Clock::time_point from, Clock::time_point to) const;
  std::vector<TraceEvent> AllEvents() const;
  // Lines on standard error that were not trace lines (its complaints).
  std::vector<std::string> OtherLines() const;
  // SIGTERM, then its exit status (-1: killed by a signal or not waited for).
  int Stop();

 private:
  struct Shared {
    mutable std::mutex mutex;
    std::vector<TraceEvent> events;
    std::vector<std::string> other;
  };
  SimProcess() = default;
  static void ReadTrace(int fd, Shared& shared);

  pid_t pid_ = -1;
  std::string portPath_;
  sys::UniqueFd out_;
  Shared shared_;
  std::thread reader_;
};

}  // namespace tarvo::soak
