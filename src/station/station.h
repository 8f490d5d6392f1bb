// The station: watches the ports, takes each unit that appears on its own
// thread, works it to a verdict (unit_run.h), and waits until that unit is
// unplugged before it takes another on the same port. Stop() (Ctrl-C, the
// window's "Стоп") lets the units in flight end their current step, be
// disconnected and reported as stopped, and takes nothing new; with a count,
// the run ends after that many units.
//
//   auto station = Station::Prepare(options, frontEnd);   // files, store, report
//   if (!station) ... station.error();
//   StationCounters counted = (*station)->Run();           // until Stop or count
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "history/recorder.h"
#include "link/serial_channel.h"
#include "station/front_end.h"
#include "station/report_file.h"
#include "station/station_options.h"
#include "station/unit_ledger.h"
#include "station/unit_profile.h"
#include "station/units_file.h"
#include "sys/unique_fd.h"

namespace tarvo::station {

struct StationCounters {
  std::size_t done = 0;
  std::size_t failed = 0;
  std::size_t skipped = 0;
  std::size_t stopped = 0;
  double seconds = 0;  // since the run began

  // Units done per hour of the run so far; 0 before any.
  double UnitsPerHour() const { return seconds > 0 ? done * 3600.0 / seconds : 0; }
};

class Station {
 public:
  // Reads the base profile and the units file, opens the history store
  // (seeding the pool) and the report file; fails naming the first problem,
  // before any port is touched.
  static sys::Result<std::unique_ptr<Station>, std::string> Prepare(StationOptions options,
                                                                    StationFrontEnd& frontEnd);
  ~Station();
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  // Works units until Stop() or the count; returns what was counted.
  StationCounters Run();
  // From any thread (not a signal handler).
  void Stop();
  StationCounters counters() const;

 private:
  struct Slot;
  Station(StationOptions options, StationFrontEnd& frontEnd);
  std::vector<std::string> PresentPorts() const;
  void Take(const std::string& port);
  void Work(Slot& slot);
  void ReapFinished();
  // Ends the waits for an unplug, so that the run can end.
  void EndWaits();

  StationOptions options_;
  StationFrontEnd& frontEnd_;
  BaseProfile base_;
  std::optional<UnitsFile> units_;
  std::unique_ptr<UnitLedger> ledger_;
  std::unique_ptr<ReportFile> report_;
  std::unique_ptr<history::Recorder> recorder_;

  void Wake();

  sys::UniqueFd wake_;        // an eventfd: Stop() and a unit's end wake the run
  mutable std::mutex mutex_;  // the slots' waiting flags, counters_, stopping
  std::atomic<bool> stopping_{false};
  bool waitsEnded_ = false;
  std::map<std::string, std::unique_ptr<Slot>> slots_;  // by port; only the Run thread
  std::size_t taken_ = 0;
  std::size_t ended_ = 0;
  StationCounters counters_;
  std::chrono::steady_clock::time_point start_{};
};

}  // namespace tarvo::station
