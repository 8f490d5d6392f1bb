// One unit, start to end, on the thread of its port: Connect, its identity
// and versions, the firmware check, its values (its row, or one claimed from
// the pool), the write with read-back, the hardware tests, Disconnect, its
// event in the history and its line in the report.
#pragma once

#include <atomic>
#include <string>

#include "history/origin.h"
#include "history/recorder.h"
#include "link/serial_channel.h"
#include "station/front_end.h"
#include "station/report_file.h"
#include "station/station_options.h"
#include "station/unit_ledger.h"
#include "station/unit_profile.h"
#include "station/unit_report.h"
#include "station/units_file.h"

namespace tarvo::station {

// What every unit of a run shares.
struct UnitWork {
  const StationOptions& options;
  const BaseProfile& base;
  const UnitsFile* units;  // nullptr without a units file
  UnitLedger& ledger;
  history::Recorder& recorder;
  ReportFile* report;  // nullptr without --report
  StationFrontEnd& frontEnd;
  const std::atomic<bool>& stopping;
  history::Origin origin;
};

// Works the unit on `port`, whose channel is open, to its verdict; the
// channel stays open (the station then waits on it for the unplug).
UnitReport RunUnit(const UnitWork& work, link::SerialChannel& channel, const std::string& port);

}  // namespace tarvo::station
