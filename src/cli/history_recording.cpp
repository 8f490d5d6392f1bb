/*
 * Holds one recorder per command. Finish delivers what waits at most once, later calls do nothing,
 * and it writes to err only when the events were not recorded.
 */
#include "cli/history_recording.h"

#include <ostream>

namespace tarvo::cli {

CommandRecorder::CommandRecorder(const std::optional<std::string>& db)
    : recorder_({.target = history::ResolveStoreTarget(db)}) {}

void CommandRecorder::Finish(std::ostream& err) {
  if (finished_) return;
  finished_ = true;
  recorder_.Deliver();
  if (const auto status = recorder_.Status(); status.NotRecorded()) {
    err << "tarvoconfig-cli: " << status.CommandLineText() << "\n";
  }
}

}  // namespace tarvo::cli
