// The station on simulated units (a timing harness): units per hour with 1,
// 2, 4 and 8 ports at once, each unit replaced by the next the moment its
// verdict comes (zero plug time), every line paced at 115200 baud both ways
// with the device's own Connect delay; and the steps of one unit set against
// the wire time of the bytes each exchanged (plus Connect's delay for
// Connect), the floor no program can go below.
//
// Each unit is given a whole device profile (every writable setting, as the
// simulated device holds it) with three values of its own from a pool (LoRa
// DevEUI and AppKey, MQTT password), runs the green LED and vibration tests,
// and is recorded in an SQLite history in a temporary folder.
//
//   station_bench [--units-per-port N]
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "link/device_link.h"
#include "link/serial_channel.h"
#include "profile/profile_keys.h"
#include "profile/profile_values.h"
#include "profile/profile_write.h"
#include "protocol/bulk_sequences.h"
#include "protocol/memory_form.h"
#include "protocol/operation_context.h"
#include "protocol/operation_registry.h"
#include "sim/simulator.h"
#include "station/station.h"
#include "wire/command_codes.h"

namespace {

namespace fs = std::filesystem;
using namespace tarvo;
using Clock = std::chrono::steady_clock;

// Drives both the simulator's line pacing in Plug and the wire-floor arithmetic in WireSeconds, so
// the timings and the floor they are compared with assume the same rate.
constexpr std::uint32_t kBaud = 115200;
// Given to each simulated unit as its Connect delay, and added to the connect step's wire floor in
// main, because no program can finish Connect faster than the device answers it.
constexpr auto kConnectDelay = std::chrono::milliseconds(300);

// Ten bits per byte on the line; for example 1152 bytes take 1152 * 10 / 115200 = 0.1 s.
double WireSeconds(std::size_t bytes) {
  return static_cast<double>(bytes) * 10.0 / kBaud;
}

// The step a request belongs to, by its command code.
std::string StepOf(link::CommandCode code) {
  namespace cmd = wire::cmd;
  // Command codes with a fixed meaning map straight to the station's step names; any other code
  // falls through to the operation registry below.
  switch (code) {
    case cmd::kConnect:
      return "connect";
    case cmd::kDisconnect:
      return "disconnect";
    case cmd::kGetImei:
    case cmd::kGetImsi:
    case cmd::kGetDeviceId:
    case cmd::kGetVersion:
      return "identify";
    case cmd::kToggleLed:
      return "led1";
    case cmd::kSwitchOnVibro:
      return "vibro";
    default:
      break;
  }
  // The first registry entry with this code decides the step: write operations count as "write"
  // and every other kind as "read-back"; a code found nowhere counts as "other".
  for (const auto& op : protocol::Operations()) {
    if (op.code == code) return op.kind == protocol::OperationKind::kWrite ? "write" : "read-back";
  }
  return "other";
}

// Wire bytes per step of one simulated unit, from its trace.
class WireTally {
 public:
  // Called from the simulator's trace, so it is locked against bytes() from UnitEnded. "-> 02 09"
  // is 8 characters, so (8 - 3 + 1) / 3 = 2 bytes. A request adds 3 framing bytes and sets the
  // step from its first two bytes ("02" + "09" read as hex gives 0x0209). Reply bytes go to the
  // step of the latest request.
  void Line(std::string_view line) {
    std::lock_guard lock(mutex_);
    const std::size_t bytes = (line.size() - 3 + 1) / 3;
    if (line.starts_with("-> ") && line.size() >= 8) {
      const auto code = static_cast<link::CommandCode>(std::strtoul(
          (std::string(line.substr(3, 2)) + std::string(line.substr(6, 2))).c_str(), nullptr, 16));
      step_ = StepOf(code);
      bytes_[step_] += bytes + 3;
    } else if (line.starts_with("<- ")) {
      bytes_[step_] += bytes;
    }
  }
  // Returns a copy taken under the lock, so the caller can use it while the trace goes on writing.
  std::map<std::string, std::size_t> bytes() {
    std::lock_guard lock(mutex_);
    return bytes_;
  }

 private:
  std::mutex mutex_;
  // Bytes traced before any request line are charged to "other".
  std::string step_ = "other";
  std::map<std::string, std::size_t> bytes_;
};

// The tally is shared with the trace lambda, so it stays valid for as long as the simulator can
// still call it.
struct Unit {
  std::unique_ptr<sim::Simulator> sim;
  std::shared_ptr<WireTally> tally;
};

// Plugs units into the folder and pulls each out as its verdict comes.
class Line : public station::StationFrontEnd {
 public:
  // `first`: the first unit's number; each run's units are new to the history.
  Line(fs::path folder, std::size_t total, std::size_t first)
      : folder_(std::move(folder)), total_(total), first_(first) {}

  // Once `total_` units have been plugged it does nothing and returns true. IMEIs are "35693803"
  // plus seven zero-padded digits: unit 8003 gives "356938030008003", 15 characters plus the
  // terminator in 16 bytes. The registered port in `folder_` is what the station sees as a virtual
  // port.
  bool Plug() {
    if (plugged_ >= total_) return true;
    sim::SimulatorOptions options;
    options.baud = kBaud;
    options.behaviour.connectDelay = kConnectDelay;
    options.registerPort = true;
    options.portsFolder = folder_;
    char imei[16];
    std::snprintf(imei, sizeof imei, "35693803%07zu", first_ + plugged_);
    const std::string text = imei;
    options.adjustState = [text](sim::DeviceState& s) {
      *s.Value("imei") = sim::Bytes(text.begin(), text.end());
    };
    auto tally = std::make_shared<WireTally>();
    options.trace = [tally](std::string_view line) { tally->Line(line); };
    std::string error;
    auto unit = sim::Simulator::Start(std::move(options), error);
    if (!unit) {
      std::fprintf(stderr, "station_bench: %s\n", error.c_str());
      return false;
    }
    ++plugged_;
    const std::string port = unit->portPath();
    std::lock_guard lock(mutex_);
    units_[port] = {std::move(unit), tally};
    return true;
  }

  // Units with any verdict are recorded, and only non-done verdicts are printed. A port not in
  // `units_` returns early and no next unit is plugged.
  void UnitEnded(const station::UnitReport& report) override {
    if (report.verdict != station::Verdict::kDone) {
      std::fprintf(stderr, "station_bench: %s\n", station::VerdictLine(report).c_str());
    }
    Unit unit;
    {
      std::lock_guard lock(mutex_);
      auto it = units_.find(report.port);
      if (it == units_.end()) return;
      unit = std::move(it->second);
      units_.erase(it);
      reports_.push_back(report);
    }
    // Pulled out at once and the next one plugged in: zero plug time.
    unit.sim->Stop();
    {
      std::lock_guard lock(mutex_);
      bytes_.push_back(unit.tally->bytes());
    }
    // Plugs the next unit straight away, so a port stays busy until `total_` units have gone
    // through.
    Plug();
  }
  // Answers yes to every operator question, so each hardware test passes without anyone present.
  std::optional<bool> Ask(const std::string&, const std::string&, station::HardwareTest) override {
    return true;
  }
  void Problem(std::string_view line) override {
    std::fprintf(stderr, "station_bench: %.*s\n", static_cast<int>(line.size()), line.data());
  }

  // Read by RunStation and main after Run has returned. The two vectors are filled in the same
  // call but under separate locks, and each one is used only on its own.
  std::vector<station::UnitReport> reports_;
  std::vector<std::map<std::string, std::size_t>> bytes_;

 private:
  fs::path folder_;
  std::size_t total_;
  std::size_t first_;
  std::size_t plugged_ = 0;
  std::mutex mutex_;
  std::map<std::string, Unit> units_;
};

// The simulated device's own settings as a whole profile.
bool WriteBaseProfile(const fs::path& path) {
  // Runs the full read sequence on an unpaced simulator with default options and keeps each call's
  // outcome. The profile then holds only settings that are not informational and whose read
  // succeeded. It returns false only when the simulator or its port cannot be opened.
  std::string error;
  auto device = sim::Simulator::Start({}, error);
  link::SerialChannel channel;
  if (!device || !channel.OpenPort(device->portPath())) return false;
  link::DeviceLink link(channel);
  protocol::MemoryForm form;
  protocol::AuxDeviceCache aux;
  protocol::OperationContext ctx{link, form, aux};
  profile::Outcomes outcomes;
  for (const auto& call : protocol::ReadAllSequence()) {
    outcomes[{call.entry, call.index}] = call.entry->run(ctx, call.index);
  }
  profile::ShowAuxDevicesNotInUse(form, aux);
  const auto doc = profile::MakeProfile(form, [&](const protocol::ControlDefinition& c) {
    const auto* setting = profile::SettingOf(c);
    return !setting->information() && profile::ReadSucceeded(outcomes, *setting);
  });
  std::ofstream(path) << doc.dump(2);
  return true;
}

// Writes a CSV with one row per unit: row 10 gives
// "70B3D57ED000000A,2B7E151628AED2A6ABF715880900000A,unit-10".
void WriteUnits(const fs::path& path, std::size_t rows) {
  std::ofstream out(path);
  out << "lora.dev_eui,lora.app_key,mqtt.password\n";
  for (std::size_t i = 0; i < rows; ++i) {
    char line[160];
    std::snprintf(line, sizeof line, "70B3D57ED0%06zX,2B7E151628AED2A6ABF7158809%06zX,unit-%zu\n",
                  i, i, i);
    out << line;
  }
}

// An empty list gives 0. With an even count it takes the upper of the two middle values.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct RunFigures {
  std::size_t ports = 0;
  std::size_t units = 0;
  std::size_t done = 0;
  double seconds = 0;
  double unitSeconds = 0;  // median
  // For example, 6 units done in 90 s give 6 * 3600 / 90 = 240 an hour; a zero duration gives 0.
  double perHour() const { return seconds > 0 ? done * 3600.0 / seconds : 0; }
};

// Each port count gets its own ports folder and units file, while all runs share one history and
// one spool. Units are numbered from ports * 1000, so each run adds new IMEIs. The Line is handed
// out through `owner` so its reports can be read after this returns.
bool RunStation(const fs::path& root, std::size_t ports, std::size_t unitsPerPort,
                RunFigures& figures, Line*& kept, std::unique_ptr<Line>& owner) {
  const fs::path folder = root / ("ports-" + std::to_string(ports));
  const std::size_t total = ports * unitsPerPort;
  WriteUnits(root / ("units-" + std::to_string(ports) + ".csv"), total);
  station::StationOptions o;
  o.profilePath = (root / "base.json").string();
  o.unitsPath = (root / ("units-" + std::to_string(ports) + ".csv")).string();
  o.tests = {station::HardwareTest::kGreenLed, station::HardwareTest::kVibro};
  o.virtualFolder = folder;
  o.hardwarePorts = false;
  o.count = total;
  o.store = {history::Engine::kSqlite, (root / "history.sqlite").string()};
  o.spoolPath = root / "spool.sqlite";
  owner = std::make_unique<Line>(folder, total, ports * 1000);
  Line& line = *owner;
  kept = owner.get();
  auto prepared = station::Station::Prepare(o, line);
  if (!prepared) {
    std::fprintf(stderr, "station_bench: %s\n", prepared.error().c_str());
    return false;
  }
  // Every port has a unit plugged before Run starts; after that UnitEnded keeps each port
  // supplied.
  for (std::size_t p = 0; p < ports; ++p) {
    if (!line.Plug()) return false;
  }
  const auto counted = (*prepared)->Run();
  figures.ports = ports;
  figures.units = total;
  figures.done = counted.done;
  figures.seconds = counted.seconds;
  std::vector<double> seconds;
  for (const auto& r : line.reports_) seconds.push_back(r.seconds);
  figures.unitSeconds = Median(seconds);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t unitsPerPort = 6;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--units-per-port") == 0) unitsPerPort = std::stoul(argv[i + 1]);
  }
  char pattern[] = "/tmp/station-bench-XXXXXX";
  // mkdtemp rewrites the XXXXXX in `pattern` in place, so `pattern` then holds the created
  // folder's name.
  if (!::mkdtemp(pattern)) return 1;
  const fs::path root = pattern;
  if (!WriteBaseProfile(root / "base.json")) {
    std::fprintf(stderr, "station_bench: cannot read the simulated device's profile\n");
    return 1;
  }

  std::vector<RunFigures> runs;
  std::unique_ptr<Line> firstLine;
  // Only the one-port run's Line is kept for the per-step table; the others are destroyed at the
  // end of each iteration.
  for (const std::size_t ports : {1, 2, 4, 8}) {
    RunFigures figures;
    Line* line = nullptr;
    std::unique_ptr<Line> owner;
    if (!RunStation(root, ports, unitsPerPort, figures, line, owner)) return 1;
    runs.push_back(figures);
    if (ports == 1) firstLine = std::move(owner);
  }

  std::printf("units per hour, zero plug time, 115200 baud, Connect delay %lld ms\n",
              static_cast<long long>(kConnectDelay.count()));
  std::printf("%-6s %-6s %-6s %-10s %-12s %-14s %s\n", "ports", "units", "done", "wall s",
              "units/hour", "x one port", "median unit s");
  for (const auto& r : runs) {
    std::printf("%-6zu %-6zu %-6zu %-10.2f %-12.0f %-14.2f %.3f\n", r.ports, r.units, r.done,
                r.seconds, r.perHour(), r.perHour() / runs.front().perHour(), r.unitSeconds);
  }

  // One port's units, step by step, against the wire time of their bytes.
  std::map<std::string, std::vector<double>> stepSeconds;
  std::vector<double> totals;
  // Gathers each step's seconds across all units by step name, and each unit's total time.
  for (const auto& report : firstLine->reports_) {
    for (const auto& step : report.steps) stepSeconds[step.name].push_back(step.seconds);
    totals.push_back(report.seconds);
  }
  std::map<std::string, std::vector<double>> stepWire;
  std::vector<double> unitWire;
  // A unit's wire floor is the sum over its steps. For example, a connect step of 23 bytes gives
  // 23 * 10 / 115200 ≈ 0.0020 s, plus the 0.3 s delay, which makes 0.3020 s.
  for (const auto& bytes : firstLine->bytes_) {
    double sum = 0;
    for (const auto& [step, count] : bytes) {
      double wire = WireSeconds(count);
      if (step == "connect") wire += std::chrono::duration<double>(kConnectDelay).count();
      stepWire[step].push_back(wire);
      sum += wire;
    }
    unitWire.push_back(sum);
  }
  std::printf("\none unit on one port, medians of %zu units\n", totals.size());
  std::printf("%-11s %-10s %-12s %s\n", "step", "seconds", "wire floor", "ratio");
  // Steps are printed in this fixed order. A step with no traced bytes has a median floor of 0 and
  // prints "none" with no ratio.
  for (const char* step :
       {"connect", "identify", "values", "write", "read-back", "led1", "vibro", "disconnect"}) {
    const double took = Median(stepSeconds[step]);
    const double floor = Median(stepWire[step]);
    if (floor > 0) {
      std::printf("%-11s %-10.4f %-12.4f %.2f\n", step, took, floor, took / floor);
    } else {
      std::printf("%-11s %-10.4f %-12s -\n", step, took, "none");
    }
  }
  const double total = Median(totals);
  const double floor = Median(unitWire);
  std::printf("%-11s %-10.4f %-12.4f %.2f\n", "whole unit", total, floor, total / floor);
  // The error_code overload makes a failed cleanup leave the exit status at 0 instead of throwing.
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return 0;
}
