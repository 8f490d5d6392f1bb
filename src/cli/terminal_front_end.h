// The station on a terminal: a verdict line per unit on standard output, the
// --ask questions there too, answered with y or n on standard input, the
// station's own problems on standard error.
#pragma once

#include <iosfwd>
#include <mutex>

#include "station/front_end.h"
#include "sys/unique_fd.h"

namespace tarvo::cli {

class TerminalFrontEnd : public station::StationFrontEnd {
 public:
  TerminalFrontEnd(std::ostream& out, std::ostream& err, int input);

  void UnitEnded(const station::UnitReport& report) override;
  std::optional<bool> Ask(const std::string& port, const std::string& imei,
                          station::HardwareTest test) override;
  void Problem(std::string_view line) override;
  void Stopping() override;
  // Ends a question that waits for its answer; async-signal-safe.
  void Interrupt();

 private:
  // The answer's line; nullopt at the end of the input or after Interrupt.
  std::optional<std::string> ReadLine();

  std::ostream& out_;
  std::ostream& err_;
  int input_;
  sys::UniqueFd interrupted_;  // an eventfd
  std::mutex outputMutex_;     // whole lines on the streams
  std::mutex askMutex_;        // one question at a time
};

}  // namespace tarvo::cli
