// The log of a long command-line run with a progress bar under it: on a
// terminal the bar stays on the last line and the log lines scroll above it;
// anywhere else the log passes through untouched and there is no bar.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace tarvo::cli {

class ProgressBar {
 public:
  // `steps`: how many operations the run will take.
  ProgressBar(std::ostream& out, bool terminal, std::size_t steps);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void AddSteps(std::size_t steps) { steps_ += steps; }
  // An operation begins: the bar names it.
  void Begin(std::string_view operation);
  // The operation has ended: the bar moves on.
  void End();
  // Log text as it comes; a progress text and its outcome make one line.
  void Log(std::string_view text);
  // Takes the bar off the screen, before the run's closing words.
  void Clear();

 private:
  void Draw();
  void Erase();

  std::ostream& out_;
  bool terminal_;
  std::size_t steps_;
  std::size_t done_ = 0;
  std::string operation_;
  bool drawn_ = false;
  bool lineOpen_ = false;  // a log line is waiting for its end
};

}  // namespace tarvo::cli
