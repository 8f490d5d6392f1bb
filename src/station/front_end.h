// What a station needs from whoever shows it: the command line prints the
// verdicts and asks on the terminal, the window shows a row per port and asks
// with "Да"/"Нет". Called from the units' threads, several at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "station/hardware_test.h"
#include "station/unit_report.h"

namespace tarvo::station {

class StationFrontEnd {
 public:
  virtual ~StationFrontEnd() = default;
  // A unit on `port` is being worked on.
  virtual void UnitTaken(const std::string& /*port*/) {}
  // Its verdict.
  virtual void UnitEnded(const UnitReport& report) = 0;
  // With --ask: whether the operator saw the test work on the unit at
  // `port`; nullopt when the station stopped before an answer came.
  virtual std::optional<bool> Ask(const std::string& port, const std::string& imei,
                                  HardwareTest test) = 0;
  // A problem of the station's own (the report file, the history), one line.
  virtual void Problem(std::string_view /*line*/) {}
  // The station has stopped taking units; the ones in flight finish.
  virtual void Stopping() {}
};

}  // namespace tarvo::station
