// What the window records in the device history: Connect, each Get or Set a
// page button runs, and each bulk pass as one event, made on the
// user-interface thread once the operation has ended (the worker never
// waits on it). Each Connect begins a connection of its own; an operation
// without a port reached no device and is not recorded. Where the history
// is not built, nothing is recorded.
#pragma once

#include <QString>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "profile/write_plan.h"
#include "protocol/bulk_sequences.h"
#include "protocol/form.h"
#include "protocol/operation_registry.h"
#include "protocol/outcome.h"
#include "protocol/versions.h"
#include "ui/chosen_write.h"

namespace tarvo::history {
class Recorder;
struct StoreTarget;
}  // namespace tarvo::history

namespace tarvo::ui {

class WindowHistory {
 public:
  // The recorder outlives the window's history.
  explicit WindowHistory(history::Recorder& recorder);
  ~WindowHistory();
  WindowHistory(const WindowHistory&) = delete;
  WindowHistory& operator=(const WindowHistory&) = delete;

  void Connected(const std::string& port, bool succeeded);
  void Operation(const std::string& port, const protocol::OperationEntry& entry, int index,
                 protocol::Outcome outcome, const protocol::Form& form);
  // A bulk pass: the first `outcomes.size()` calls of `sequence` ran, the
  // form holding what they left.
  void Pass(const std::string& port, std::string_view command,
            std::span<const protocol::OperationCall> sequence,
            std::span<const protocol::Outcome> outcomes, const protocol::Form& form);

  // A write of chosen settings with read-back ("Записать изменённые", the
  // comparison's "Записать выбранные"), recorded as a profile's write is,
  // under its own kind: `device` holds what the read-backs brought.
  void SettingsWritten(const std::string& port, ChosenWrite kind,
                       const std::vector<const profile::ProfileSetting*>& settings,
                       const profile::Outcomes& sets, const protocol::Form& device,
                       const profile::Outcomes& readBacks);

  // The about box's version queries.
  void Versions(const std::string& port, const protocol::VersionLabels& labels,
                protocol::Outcome outcome);

  // "История: не записано, N в очереди" while events wait because the store
  // cannot be written; empty otherwise.
  QString StatusText() const;

  // The IMEI the connection under way has read; empty before a read brings
  // it. The history views look at this unit.
  std::string UnitImei() const;
  // Where the events go.
  const history::StoreTarget& Target() const;
  // Carries the events that wait to the store now, so that a view shows the
  // operation just ended; true when none is left waiting.
  bool Deliver();
  // Records into `target` from now on, with the spool and options as before.
  // Events still waiting for the earlier store stay in the spool for it.
  void UseStore(const history::StoreTarget& target);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tarvo::ui
