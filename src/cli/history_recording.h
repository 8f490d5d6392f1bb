// The command line's recording of device history: one recorder a command,
// for the store --db, TARVOCONFIG_DB or the default file names. At the end
// of the command what waits is delivered; when the store could not take it,
// one line on standard error says so (the events stay in the spool for the
// next run). Standard output and the log are never touched.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "history/recorder.h"

namespace tarvo::cli {

class CommandRecorder {
 public:
  explicit CommandRecorder(const std::optional<std::string>& db);

  history::Recorder& recorder() { return recorder_; }
  // Delivers what waits; writes the one line when the store failed.
  void Finish(std::ostream& err);

 private:
  history::Recorder recorder_;
  bool finished_ = false;
};

}  // namespace tarvo::cli
