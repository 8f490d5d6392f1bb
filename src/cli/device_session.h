// One connection for the profile commands: the port held for this program
// alone, Connect at the start and Disconnect at the end, the operations in
// between on in-memory forms, the log on standard error with a progress bar
// under it, and SIGINT or SIGTERM ending the wait and the run.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include "cli/interrupt_watch.h"
#include "cli/progress_bar.h"
#include "cli/run_command.h"
#include "link/device_link.h"
#include "link/log_sink.h"
#include "link/serial_channel.h"
#include "protocol/aux_device_cache.h"
#include "protocol/bulk_sequences.h"
#include "protocol/memory_form.h"
#include "protocol/outcome.h"

namespace tarvo::cli {

// How a profile command meets its surroundings; tests shorten the waits.
struct SessionOptions {
  RunTiming timing{};
  // Standard error is a terminal: the progress bar is drawn there.
  bool progressBar = false;
};

class DeviceSession : private link::LogSink {
 public:
  // `steps`: the operations the run will take, Connect and Disconnect
  // included, for the progress bar.
  DeviceSession(std::ostream& err, const SessionOptions& options, std::size_t steps);
  DeviceSession(const DeviceSession&) = delete;
  DeviceSession& operator=(const DeviceSession&) = delete;

  // False when the port cannot be opened, after saying why.
  bool Open(const std::string& port);
  bool Connect();
  // Runs one operation on `form`; its log lines join the session's.
  protocol::Outcome Run(const protocol::OperationCall& call, protocol::MemoryForm& form,
                        protocol::AuxDeviceCache& auxDevices);
  // Sends Disconnect and gives the port up, whatever the answer.
  void Disconnect();
  // Gives the port up without a word to the device, after a failed Connect.
  void Close();

  // The signal that ended the run, 0 while none has come.
  int interrupted() const { return interrupts_.signal(); }
  // A line of the program's own on standard error, under the log.
  void Say(std::string_view line);
  // For the plans that learn only after Connect how much there is to do.
  void AddSteps(std::size_t steps) { progress_.AddSteps(steps); }

 private:
  void AppendLog(std::string_view text) override { progress_.Log(text); }

  std::ostream& err_;
  SessionOptions options_;
  link::SerialChannel channel_;
  InterruptWatch interrupts_;
  link::DeviceLink link_;
  ProgressBar progress_;
};

}  // namespace tarvo::cli
