// What a command records in the device history: its connection's events
// (recording/operation_events.h), made from what its operations already read
// and wrote. Recording sends
// nothing to the device and never touches the log, standard output or the
// exit status; when the store cannot be written, the one line of
// CommandRecorder says so on standard error. Where the history is not built,
// nothing is recorded.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/profile_keys.h"
#include "profile/write_plan.h"
#include "protocol/control_inventory.h"
#include "protocol/form.h"
#include "protocol/operation_registry.h"
#include "protocol/outcome.h"

namespace tarvo::cli {

class DeviceRecording {
 public:
  // `db`: --db. The store and the spool are opened only with the first
  // event: a command that never reaches the device leaves no file behind.
  DeviceRecording(const std::optional<std::string>& db, std::string port, std::ostream& err);
  // Finishes.
  ~DeviceRecording();
  DeviceRecording(const DeviceRecording&) = delete;
  DeviceRecording& operator=(const DeviceRecording&) = delete;

  void Connected(bool succeeded);

  // As recording::OperationEvents does.
  void Operation(const protocol::OperationEntry& entry, int index, protocol::Outcome outcome,
                 const protocol::Form& form);
  // The operations between these make one event: a read-all for
  // ReadAllSettings, a write-all for WriteAllSettings.
  void BeginBulk(std::string_view command);
  void EndBulk();

  // What the reads that succeeded brought: the values before of later
  // events, and the unit's identity.
  void Reads(const protocol::Form& form, const profile::Outcomes& outcomes);
  // `read`: every setting it read into `form`.
  void ProfileRead(const protocol::Form& form, const profile::Outcomes& reads);
  // `write`: each setting it meant to write, before as last read, after as
  // read back into `device`; the outcome of each Set and of each read back
  // that failed.
  void ProfileWrite(const std::vector<const profile::ProfileSetting*>& settings,
                    const profile::Outcomes& sets, const protocol::Form& device,
                    const profile::Outcomes& readBacks);

  // Delivers what waits; at most one line on the error stream.
  void Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;  // none where the history is not built
};

}  // namespace tarvo::cli
