// The fault soak: tarvo-sim with seeded random faults (every kind but
// unplug) and a state file, against a stream of single operations and bulk
// passes run as the window runs them, with the real timeouts. It checks that
//
//  - every operation writes its progress line and exactly one outcome line
//    (GetBleAuxData may add entry lines between them; GetVersions writes one
//    pair per module), and returns the outcome its line names;
//  - no operation takes longer than its per-byte timeout allows for the bytes
//    the device sent while it ran (plus the link's settling after a failure);
//  - every setting whose Set logged "success." is in the device's state file
//    afterwards, or a value a later Set sent (that one may have been stored
//    and its acknowledgement lost); read back from the file by a fresh,
//    fault-free simulator;
//  - the simulator ends cleanly and complains of nothing;
//  - with no faults at all, everything succeeds.
//
//   soak --sim PATH [--seconds N] [--seed N] [--faults PCT] [--work DIR]
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "control_values.h"
#include "link/device_link.h"
#include "link/handshake.h"
#include "protocol/bulk_sequences.h"
#include "protocol/command_map.h"
#include "protocol/control_inventory.h"
#include "protocol/memory_form.h"
#include "protocol/operation_registry.h"
#include "protocol/recording_form.h"
#include "sim/simulator.h"
#include "sim_process.h"

namespace tarvo::soak {
namespace {

using protocol::ControlId;
using protocol::OperationEntry;
using protocol::Outcome;
using std::chrono::milliseconds;

// Defaults when a flag is absent: 20 seconds, seed 1, 10 % faults; an empty work folder is
// replaced in main by a per-process temporary one.
struct Options {
  std::string sim;
  double seconds = 20;
  std::uint32_t seed = 1;
  unsigned faultPercent = 10;
  std::filesystem::path work;
};

// One control's value as a Set read it.
struct ControlValue {
  ControlId id;
  std::string text;
  bool checked = false;
  int row = -1;

  // Snapshot fills only the member for the control's kind and leaves the others at their defaults,
  // so this defaulted comparison effectively compares just the value that was read.
  bool operator==(const ControlValue&) const = default;
};

// Renders values as ` key=1` for checkboxes, ` key=3` for lists and ` key="text"` for edits, each
// with a leading space; an id the inventory does not know shows as `?` with its text quoted.
std::string Describe(const std::vector<ControlValue>& values) {
  std::string text;
  for (const auto& v : values) {
    const auto* def = protocol::FindControl(v.id);
    text += " " + std::string(def ? def->key : "?") + "=";
    if (def && def->kind == protocol::ControlKind::kCheckbox) {
      text += v.checked ? "1" : "0";
    } else if (def && def->kind == protocol::ControlKind::kList) {
      text += std::to_string(v.row);
    } else {
      text += "\"" + v.text + "\"";
    }
  }
  return text;
}

ControlValue Snapshot(const protocol::Form& form, ControlId id) {
  ControlValue value{id, {}, false, -1};
  const auto* def = protocol::FindControl(id);
  // An id the inventory does not know keeps all defaults.
  if (!def) return value;
  switch (def->kind) {
    case protocol::ControlKind::kEdit:
      value.text = form.Text(id);
      break;
    case protocol::ControlKind::kCheckbox:
      value.checked = form.IsChecked(id);
      break;
    case protocol::ControlKind::kList:
      value.row = form.Selection(id);
      break;
  }
  return value;
}

// One run of one operation, for the checks made after the soak.
struct Run {
  // Points into the operation registry; `start` and `end` bracket entry.run for CheckTimes.
  const OperationEntry* entry;
  int index;
  Clock::time_point start;
  Clock::time_point end;
};

// A Set that reached the device (or may have): what it sent and whether the
// device acknowledged it.
struct Attempt {
  // True only for kSuccess; an unacknowledged Set may still have been stored.
  bool acknowledged;
  std::vector<ControlValue> values;
};

class Soak {
 public:
  // options_ is declared before random_, so the seed is read from the already moved-in options.
  explicit Soak(Options options) : options_(std::move(options)), random_(options_.seed) {}

  int Main() {
    std::filesystem::create_directories(options_.work);
    statePath_ = options_.work / "state.json";
    // Removed first so the later check reads only what this run's Sets stored.
    std::filesystem::remove(statePath_);
    std::string error;
    sim_ = SimProcess::Start(options_.sim,
                             {"--random-faults", std::to_string(options_.faultPercent), "--seed",
                              std::to_string(options_.seed), "--state", statePath_.string(),
                              "--no-register", "--connect-delay", "0"},
                             error);
    if (!sim_) return Fatal(error);
    if (!channel_.OpenPort(sim_->portPath())) return Fatal("cannot open " + sim_->portPath());

    const auto began = Clock::now();
    // Every log line lands in log_, which RunConnect and RunOne clear before their operation, so
    // CheckLog sees a single operation's lines.
    form_.OnLog([this](std::string_view text) { log_.emplace_back(text); });
    RunConnect();
    // E.g. --seconds 2.5 gives 2500 ms; an operation begun just before the deadline still runs to
    // its end.
    const auto deadline = began + milliseconds(static_cast<long>(options_.seconds * 1000));
    while (Clock::now() < deadline) Step();
    const double elapsed = std::chrono::duration<double>(Clock::now() - began).count();
    (void)channel_.ClosePort();

    // Stop joins the trace reader, so OtherLines and the events are complete for the checks below.
    const int simStatus = sim_->Stop();
    if (simStatus != 0) Fail("tarvo-sim ended with status " + std::to_string(simStatus));
    for (const auto& line : sim_->OtherLines()) Fail("tarvo-sim said: " + line);
    CheckTimes();
    CheckStoredSettings();
    Summarize(elapsed);
    if (!failures_.empty()) {
      std::fprintf(stderr, "soak: the state file is kept in %s\n", options_.work.c_str());
      return 1;
    }
    // The folder, state file included, is deleted only when nothing failed.
    std::filesystem::remove_all(options_.work);
    return 0;
  }

 private:
  int Fatal(const std::string& why) {
    std::fprintf(stderr, "soak: %s\n", why.c_str());
    // Main returns 2 when the soak cannot be set up, and 1 when checks failed.
    return 2;
  }
  void Fail(std::string what) {
    // Only the first 50 are printed, but every one is counted for the summary and the exit status.
    if (failures_.size() < 50) std::fprintf(stderr, "soak: FAILED: %s\n", what.c_str());
    failures_.push_back(std::move(what));
  }

  void Step() {
    // 0–2: a read-all pass (3 %); 3–5: a write-all pass with controls randomized once before it (3
    // %); otherwise one random operation (94 %).
    const int pick = std::uniform_int_distribution<int>(0, 99)(random_);
    if (pick < 3) {
      ++passes_;
      bulkRuns_ += protocol::ReadAllSequence().size();
      for (const auto& call : protocol::ReadAllSequence()) RunOne(*call.entry, call.index);
    } else if (pick < 6) {
      ++passes_;
      bulkRuns_ += protocol::WriteAllSequence().size();
      RandomizeControls(form_, random_);
      for (const auto& call : protocol::WriteAllSequence()) RunOne(*call.entry, call.index);
    } else {
      const auto operations = protocol::Operations();
      const auto& entry =
          operations[std::uniform_int_distribution<std::size_t>(0, operations.size() - 1)(random_)];
      // The index is drawn from [0, indexCount - 1]; operations without indexes run with 0.
      const int index = entry.indexCount > 0
                            ? std::uniform_int_distribution<int>(0, entry.indexCount - 1)(random_)
                            : 0;
      // Writes get fresh values, so each Set sends something new to look for in the state later.
      if (entry.kind == protocol::OperationKind::kWrite) RandomizeControls(form_, random_);
      RunOne(entry, index);
    }
  }

  void RunConnect() {
    log_.clear();
    const auto result = link::Connect(link_, form_);
    // Connect must log exactly one progress/outcome pair, with no entry lines.
    CheckLog("Connect", 1, false);
    if (options_.faultPercent == 0 && result != link::HandshakeResult::kSuccess) {
      Fail("Connect failed without faults");
    }
  }

  void RunOne(const OperationEntry& entry, int index) {
    log_.clear();
    // Cleared together with the log, so reads() names only the controls this run's Set read.
    recording_.ClearReads();
    const auto start = Clock::now();
    const Outcome outcome = entry.run(ctx_, index);
    runs_.push_back({&entry, index, start, Clock::now()});
    ++outcomes_[std::string(protocol::OutcomeLine(outcome))];

    const std::string name = std::string(entry.name) + ":" + std::to_string(index);
    const bool versions = entry.name == "GetVersions";
    // GetVersions must log six pairs, and its last outcome line is not compared with its result.
    const std::string last = CheckLog(name, versions ? 6 : 1, entry.name == "GetBleAuxData");
    if (!versions && last != protocol::OutcomeLine(outcome)) {
      Fail(name + " returned another outcome than its line says: " + Shown(log_));
    }
    if (options_.faultPercent == 0 && outcome != Outcome::kSuccess) {
      Fail(name + " failed without faults: " + Shown(log_));
    }
    // Reports the latest misuse the form has recorded.
    if (!form_.misuses().empty()) Fail(name + ": " + form_.misuses().back());
    // Snapshot reads form_ directly rather than recording_, so taking it adds no reads; the values
    // are kept per operation and index.
    if (entry.kind == protocol::OperationKind::kWrite && !RefusedInput(outcome)) {
      Attempt attempt{outcome == Outcome::kSuccess, {}};
      for (ControlId id : recording_.reads()) attempt.values.push_back(Snapshot(form_, id));
      attempts_[{&entry, index}].push_back(std::move(attempt));
    }
  }

  // Outcomes that mark a Set's input as refused; runs ending in one keep no Attempt and so never
  // count as having reached the device.
  static bool RefusedInput(Outcome outcome) {
    return outcome == Outcome::kError || outcome == Outcome::kWrongDataLength ||
           outcome == Outcome::kOutOfRange || outcome == Outcome::kDataConversionError ||
           outcome == Outcome::kIncorrectType;
  }

  static bool IsOutcomeLine(std::string_view text) {
    // Walks the Outcome values from kSuccess to kAckError3 as consecutive integers.
    for (int o = static_cast<int>(Outcome::kSuccess); o <= static_cast<int>(Outcome::kAckError3);
         ++o) {
      if (text == protocol::OutcomeLine(static_cast<Outcome>(o))) return true;
    }
    return false;
  }

  // E.g. lines "a" and "b\r\n" show as [a][b\r\n], with the CR and LF written as escapes.
  static std::string Shown(const std::vector<std::string>& log) {
    std::string text;
    for (const auto& line : log) {
      text += "[";
      for (char c : line)
        text += c == '\r' ? std::string("\\r") : c == '\n' ? "\\n" : std::string(1, c);
      text += "]";
    }
    return text;
  }

  // Progress, entry lines where allowed, one outcome line; `groups` times.
  std::string CheckLog(const std::string& name, int groups, bool entriesAllowed) {
    // Each group is a progress line ending in "...   " with no newline inside, then entry lines
    // starting "\r\n   " (only when entriesAllowed), then one outcome line; the scan stops at the
    // first line that breaks this.
    std::size_t i = 0;
    int seen = 0;
    std::string last;
    while (i < log_.size()) {
      const std::string& progress = log_[i++];
      if (!progress.ends_with("...   ") || progress.find('\n') != std::string::npos) break;
      while (entriesAllowed && i < log_.size() && log_[i].starts_with("\r\n   ")) ++i;
      if (i == log_.size() || !IsOutcomeLine(log_[i])) break;
      last = log_[i++];
      ++seen;
    }
    // With groups 1, a progress and an outcome line pass; a third line leaves i at 2 of 3 and
    // fails. Returns the last outcome line, empty if none was seen.
    if (seen != groups || i != log_.size()) Fail(name + " logged " + Shown(log_));
    return last;
  }

  // Every byte may take the whole per-byte wait, and the one that never comes
  // takes it too; each exchange may first wait for the line to settle.
  void CheckTimes() {
    const link::LinkTiming timing;
    for (const Run& run : runs_) {
      // Trace lines are read a moment after the bytes go out: take a little
      // more than the run itself.
      const auto events = sim_->Events(run.start, run.end + milliseconds(50));
      // Requests give the number of exchanges and `sent` the bytes the device wrote, both counted
      // only within this window.
      std::size_t requests = 0, sent = 0;
      for (const auto& e : events) {
        requests += e.request ? 1 : 0;
        sent += e.sent;
      }
      // At least one exchange, so a run with no traced request still gets one settling and one
      // timeout.
      const std::size_t exchanges = std::max<std::size_t>(requests, 1);
      const std::uint32_t timeout = protocol::ReplyTimeoutMs(run.entry->code);
      // E.g. 1 exchange, 20 bytes sent, a 100 ms timeout and settling limits summing to 70 ms: 70
      // + 21 × 100 + 300 = 2470 ms.
      const auto allowed = milliseconds(exchanges * (timing.settleMaxMs + timing.settleQuietMs) +
                                        (sent + exchanges) * timeout + kSlackMs);
      const auto took = std::chrono::duration_cast<milliseconds>(run.end - run.start);
      // longest_ feeds the summary whether or not the run passed.
      longest_ = std::max(longest_, took);
      if (took > allowed) {
        Fail(std::string(run.entry->name) + ":" + std::to_string(run.index) + " took " +
             std::to_string(took.count()) + " ms for " + std::to_string(sent) +
             " bytes; its timeouts allow " + std::to_string(allowed.count()) + " ms");
      }
    }
  }

  // The state file, read back through a fresh simulator without faults.
  void CheckStoredSettings() {
    std::string error;
    sim::SimulatorOptions options;
    // Only the state path is set, so this simulator starts from what the soak's Sets stored.
    options.statePath = statePath_;
    auto device = sim::Simulator::Start(options, error);
    if (!device) return Fail("the state file cannot be loaded: " + error);
    link::SerialChannel channel;
    if (!channel.OpenPort(device->portPath())) return Fail("cannot open the check's port");
    link::DeviceLink link(channel);
    protocol::AuxDeviceCache aux;
    for (const auto& [key, attempts] : attempts_) {
      const auto& [entry, index] = key;
      const auto lastAck = std::find_if(attempts.rbegin(), attempts.rend(),
                                        [](const Attempt& a) { return a.acknowledged; });
      // A setting never acknowledged is skipped: the device may or may not have stored it.
      if (lastAck == attempts.rend()) continue;
      ++settingsChecked_;
      const OperationEntry* get = protocol::PairedGet(*entry);
      const std::string name = std::string(entry->name) + ":" + std::to_string(index);
      if (!get) {
        Fail(name + " has no read to check it by");
        continue;
      }
      protocol::MemoryForm form;
      protocol::OperationContext ctx{link, form, aux};
      // Each Get runs on a fresh MemoryForm, so Snapshot below sees only what the device returned.
      if (get->run(ctx, index) != Outcome::kSuccess) {
        Fail(name + ": reading it back failed: " + form.log());
        continue;
      }
      // The acknowledged value, or one sent after it.
      bool found = false;
      // lastAck.base() - 1 is the same attempt as a forward iterator; later attempts, acknowledged
      // or not, also count. E.g. attempts [ack A, ack B, lost C]: B is compared, then C, and A
      // never.
      for (auto a = lastAck.base() - 1; a != attempts.end() && !found; ++a) {
        std::vector<ControlValue> stored;
        for (const auto& v : a->values) stored.push_back(Snapshot(form, v.id));
        // Compares only the controls that this Set read, each by the member for its kind.
        found = stored == a->values;
      }
      if (!found) {
        std::vector<ControlValue> stored;
        for (const auto& v : lastAck->values) stored.push_back(Snapshot(form, v.id));
        Fail(name + " acknowledged" + Describe(lastAck->values) + " but the device holds" +
             Describe(stored));
      }
    }
  }

  void Summarize(double elapsed) {
    std::size_t faults = 0, requests = 0, bytes = 0;
    for (const auto& e : sim_->AllEvents()) {
      faults += e.fault ? 1 : 0;
      requests += e.request ? 1 : 0;
      bytes += e.sent;
    }
    std::printf("soak: %zu operations (%zu in %zu bulk passes) in %.1f s, seed %u, faults %u %%\n",
                runs_.size(), bulkRuns_, passes_, elapsed, options_.seed, options_.faultPercent);
    std::printf("soak: the device saw %zu requests, committed %zu faults, sent %zu bytes\n",
                requests, faults, bytes);
    std::printf("soak: longest operation %lld ms; %zu acknowledged settings checked in the state\n",
                static_cast<long long>(longest_.count()), settingsChecked_);
    std::printf("soak: outcomes:");
    for (const auto& [line, count] : outcomes_) {
      // Drops the last two characters of each outcome line before printing its count.
      std::printf(" %s %zu;", line.substr(0, line.size() - 2).c_str(), count);
    }
    std::printf("\nsoak: %s\n", failures_.empty()
                                    ? "passed"
                                    : (std::to_string(failures_.size()) + " failures").c_str());
  }

  // A fixed allowance added to every run's budget in CheckTimes.
  static constexpr std::uint32_t kSlackMs = 300;

  Options options_;
  std::mt19937 random_;
  std::filesystem::path statePath_;
  std::unique_ptr<SimProcess> sim_;
  link::SerialChannel channel_;
  // Members are built in declaration order: link_ needs channel_, recording_ wraps form_, and ctx_
  // needs link_, recording_ and auxDevices_, so moving one above what it uses would hand it an
  // unbuilt member.
  link::DeviceLink link_{channel_};
  protocol::MemoryForm form_;
  protocol::RecordingForm recording_{form_};
  protocol::AuxDeviceCache auxDevices_;
  // Operations run through recording_, so every control they read is noted on its way to form_.
  protocol::OperationContext ctx_{link_, recording_, auxDevices_};
  std::vector<std::string> log_;

  std::vector<Run> runs_;
  std::size_t passes_ = 0;
  std::size_t bulkRuns_ = 0;
  // One entry per Set and index, its attempts in run order.
  std::map<std::pair<const OperationEntry*, int>, std::vector<Attempt>> attempts_;
  // Keyed by outcome line text, so the summary lists outcomes sorted by that text.
  std::map<std::string, std::size_t> outcomes_;
  milliseconds longest_{0};
  std::size_t settingsChecked_ = 0;
  std::vector<std::string> failures_;
};

bool ParseArgs(int argc, char** argv, Options& options) {
  // Arguments come as flag/value pairs; a trailing flag with no value is never reached by the
  // loop.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--sim") {
      options.sim = value;
    } else if (flag == "--seconds") {
      options.seconds = std::stod(value);
    } else if (flag == "--seed") {
      options.seed = static_cast<std::uint32_t>(std::stoul(value));
    } else if (flag == "--faults") {
      options.faultPercent = static_cast<unsigned>(std::stoul(value));
    } else if (flag == "--work") {
      options.work = value;
    } else {
      return false;
    }
  }
  // E.g. `soak --sim x --seconds` has argc 4: only --sim is parsed, and 4 % 2 == 0 rejects the
  // lone flag; --sim is always required.
  return argc % 2 == 1 && !options.sim.empty();
}

}  // namespace
}  // namespace tarvo::soak

int main(int argc, char** argv) {
  tarvo::soak::Options options;
  if (!tarvo::soak::ParseArgs(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: soak --sim PATH [--seconds N] [--seed N] [--faults PCT] [--work DIR]\n");
    return 2;
  }
  if (options.work.empty()) {
    // The process id keeps concurrent soaks in separate folders.
    options.work =
        std::filesystem::temp_directory_path() / ("tarvo-soak-" + std::to_string(::getpid()));
  }
  // Main's result is the exit status: 0 passed, 1 checks failed, 2 could not be set up.
  return tarvo::soak::Soak(std::move(options)).Main();
}
