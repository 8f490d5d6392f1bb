/*
 * Drives one unit through its steps with a UnitRun, then records and reports it. Run chains the
 * steps with &&, so the first step that returns false ends the chain. A failing step calls End,
 * and only the first End sets the verdict and reason, so later steps such as Disconnect cannot
 * hide why the unit failed. After Run, RunUnit stores a station-unit event whose outcome lines
 * UnitLedger::Provisioned reads back, delivers it at once, and appends the report line.
 */
#include "station/unit_run.h"

#include <chrono>
#include <functional>

#include "history/connection_events.h"
#include "link/handshake.h"
#include "profile/profile_values.h"
#include "profile/profile_words.h"
#include "protocol/control_inventory.h"
#include "protocol/memory_form.h"
#include "protocol/operation_registry.h"
#include "protocol/versions.h"
#include "station/unit_session.h"

namespace tarvo::station {

using profile::Json;
using protocol::Outcome;
using Clock = std::chrono::steady_clock;

namespace {

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Where a unit's run has got to, and how it ends.
class UnitRun {
 public:
  UnitRun(const UnitWork& work, link::SerialChannel& channel, const std::string& port)
      : work_(work), session_(channel, work.options, work.stopping) {
    // The start time is taken here, before Connect, and is the report's "at".
    report_.at = history::UtcNow();
    report_.station = work.origin.station;
    report_.port = port;
    report_.profileSha256 = work.base.sha256;
  }

  UnitReport Run() {
    const auto start = Clock::now();
    const bool connected = Connect();
    // FirmwareFits, Plan and NotDoneBefore are not wrapped in Step, so they never appear in the
    // report's steps even when they end the unit.
    if (connected && Identify() && FirmwareFits() && TakeValues() && Plan() && NotDoneBefore() &&
        Write() && Test()) {
      // Reached only when every step returned true; End then records done with no reason.
      End(Verdict::kDone, "");
    }
    // Disconnect also runs after a failed, skipped or stopped step, but not when Connect failed or
    // the port is gone.
    if (connected && !session_.unplugged()) Disconnect();
    report_.seconds = SecondsSince(start);
    // The report is moved out, so Run is meant to be called once per UnitRun.
    return std::move(report_);
  }

  const std::vector<history::SettingChange>& changes() const { return changes_; }

 private:
  bool Step(const std::string& name, const std::function<bool()>& body) {
    const auto start = Clock::now();
    const bool ok = body();
    // On failure the step's outcome is the reason End stored, which is the first reason given if
    // the unit had already ended.
    report_.steps.push_back({name, ok ? "ok" : report_.reason, SecondsSince(start)});
    return ok;
  }

  // The first verdict stands.
  bool End(Verdict verdict, std::string reason) {
    // End always returns false, so a step can return End(...) as its failure; a second call
    // changes nothing.
    if (ended_) return false;
    ended_ = true;
    report_.verdict = verdict;
    report_.reason = std::move(reason);
    return false;
  }

  // A failed operation: the unit was pulled out, the station is stopping,
  // or the operation failed on its own.
  bool Failed(std::string reason) {
    // Unplugged is checked before stopping, so a unit pulled out while the station stops still
    // counts as failed.
    if (session_.unplugged()) {
      return End(Verdict::kFailed, "unplugged during " + session_.lastOperation());
    }
    if (session_.stopping()) {
      return End(Verdict::kStopped, "stopped during " + session_.lastOperation());
    }
    return End(Verdict::kFailed, std::move(reason));
  }

  bool Stopping() {
    if (!session_.stopping()) return false;
    // next_ names the step that would have run, giving for example "stopped before the write".
    End(Verdict::kStopped, "stopped before " + next_);
    return true;
  }

  bool Connect() {
    // Connect does not go through session_.Run, so the name is set here for "unplugged during
    // Connect".
    session_.SetLastOperation("Connect");
    return Step("connect", [&] {
      if (link::Connect(session_.link(), session_) == link::HandshakeResult::kSuccess) return true;
      // The probe comes first so that Failed can tell a pulled-out unit from a refused handshake.
      session_.CheckUnplugged();
      return Failed("Connect failed");
    });
  }

  // Runs the key's get operation into form_ and reads the control's text back. It expects a key
  // that has a control, and returns empty text on any outcome other than success.
  std::string ReadKey(std::string_view key, Outcome& outcome) {
    const protocol::ControlDefinition* control = protocol::FindControlByKey(key);
    const protocol::OperationEntry* get = protocol::FindOperation(control->setting.get);
    outcome = session_.Run({get, control->setting.index}, form_, aux_);
    return outcome == Outcome::kSuccess ? form_.Text(control->id) : std::string();
  }

  bool Identify() {
    return Step("identify", [&] {
      Outcome outcome{};
      report_.identity.imei = ReadKey(kImeiKey, outcome);
      if (outcome != Outcome::kSuccess || report_.identity.imei.empty()) {
        return Failed("GetImei failed (" + std::string(profile::OutcomeWords(outcome)) + ")");
      }
      // IMSI and device ID failures are not checked; each call overwrites outcome, and a failed
      // read leaves the field empty.
      report_.identity.imsi = ReadKey("voice.imsi", outcome);
      report_.identity.deviceId = ReadKey(kDeviceIdKey, outcome);
      // Failed("") only gives an empty reason when the unit is still present; when it is gone,
      // Failed's unplugged branch supplies the reason.
      if (session_.unplugged()) return Failed("");
      // The GetVersions outcome is ignored; modules whose shown version is empty are left out of
      // the identity.
      session_.Run({protocol::FindOperation("GetVersions"), 0}, form_, aux_);
      const auto labels = protocol::VersionLabelControls();
      for (std::size_t i = 0; i < protocol::kVersionModules.size(); ++i) {
        const auto& module = protocol::kVersionModules[i];
        const std::string version = protocol::VersionShown(module, form_.Text(labels[i].id));
        if (!version.empty()) report_.identity.versions[std::string(module.key)] = version;
      }
      if (session_.unplugged()) return Failed("");
      return true;
    });
  }

  bool FirmwareFits() {
    if (!work_.options.minFirmware) return true;
    const auto& versions = report_.identity.versions;
    const auto fw = versions.find("about.fw_version");
    // A version missing from the identity, or one that does not parse, counts as unknown and fails
    // the unit.
    const auto version = fw == versions.end() ? std::nullopt : ParseFirmwareVersion(fw->second);
    const std::string least = FirmwareText(*work_.options.minFirmware);
    if (!version) return End(Verdict::kFailed, "firmware version unknown, need " + least);
    if (FirmwareBelow(*version, *work_.options.minFirmware)) {
      return End(Verdict::kFailed, "firmware " + FirmwareText(*version) + " is below " + least);
    }
    return true;
  }

  bool TakeValues() {
    // Without a units file the unit gets the base profile alone, with no values.
    if (!work_.units) return true;
    return Step("values", [&] {
      const auto& id = report_.identity;
      if (const UnitRow* row = RowOf(*work_.units, id.imei, id.deviceId)) {
        values_ = row->values;
        report_.valuesFrom = "line " + std::to_string(row->line);
        return true;
      }
      if (work_.units->pool.empty()) {
        return End(Verdict::kFailed, "no row for this unit in the units file, and no pool");
      }
      // The claim is keyed by IMEI, so a unit seen again gets back the pool row it was given
      // before.
      auto claim = work_.ledger.Claim(id.imei);
      if (!claim) return End(Verdict::kFailed, "cannot claim pool values: " + claim.error());
      if (!*claim) return End(Verdict::kFailed, "no values left in the pool");
      // Parsed with exceptions off; unreadable text yields a discarded value, which the object
      // check below refuses.
      values_ = Json::parse(**claim, nullptr, false);
      if (!values_.is_object()) return End(Verdict::kFailed, "pool values unreadable");
      report_.valuesFrom = "pool";
      return true;
    });
  }

  bool Plan() {
    // The report carries the values before planning, secrets fingerprinted, so even a plan that
    // fails shows what was tried.
    report_.values = ProtectedValues(values_, work_.ledger.secrets());
    auto planned = PlanUnitProfile(work_.base, values_);
    if (!planned) return End(Verdict::kFailed, "the unit's values do not fit: " + planned.error());
    profile_.emplace(std::move(*planned));
    report_.unitProfileSha256 = profile_->sha256;
    return true;
  }

  bool NotDoneBefore() {
    if (work_.options.again) return true;
    auto done = work_.ledger.Provisioned(report_.identity.imei, profile_->sha256);
    // A history read error does not stop the unit: it is shown as a problem and the unit is
    // treated as not done.
    if (!done) {
      work_.frontEnd.Problem("history: " + done.error());
      return true;
    }
    if (*done) return End(Verdict::kSkipped, "already provisioned");
    return true;
  }

  bool Write() {
    // next_ is set before the stop check so a stop here reads "stopped before the write".
    next_ = "the write";
    if (Stopping()) return false;
    profile::ProfileWrite write;
    profile::WriteAndReadBack(profile_->plan, session_, write);
    // Taking both totals right after the write splits the session's time between the write step
    // and the read-back step, and resets them.
    const double writing = session_.TakeWriteSeconds();
    const double reading = session_.TakeReadSeconds();
    const bool ok = !write.refused && profile::JudgeReadBack(write, session_);
    std::string reason;
    if (!ok) {
      reason =
          write.problems.empty() ? std::string("the write failed") : write.problems.front().text;
      Failed(reason);
    } else if (write.sets.size() < write.toWrite.size()) {
      Failed("");  // stopped or pulled out before every setting was sent
    }
    // Both steps get the same outcome: "ok", or the unit's reason once it has ended.
    const std::string outcome = ended_ ? report_.reason : "ok";
    report_.steps.push_back({"write", outcome, writing});
    report_.steps.push_back({"read-back", outcome, reading});
    // Changes are collected for every setting written, even when the write failed afterwards, with
    // the value the device now reports. Non-string values are kept as their JSON text.
    for (const auto* held : write.written) {
      for (const auto* control : held->controls()) {
        const Json value = profile::ProfileValue(write.device, *control);
        changes_.push_back({std::string(control->key), std::nullopt,
                            value.is_string() ? value.get<std::string>() : value.dump()});
      }
    }
    // True only when nothing ended the unit during the write.
    return !ended_;
  }

  bool Test() {
    // Tests run in the order the options list them, with a stop check before each one.
    for (const HardwareTest test : work_.options.tests) {
      const HardwareTestInfo& info = InfoOf(test);
      next_ = std::string(info.name);
      if (Stopping()) return false;
      const bool passed = Step(std::string(info.name), [&] {
        const protocol::OperationEntry* entry = protocol::FindOperation(info.operation);
        const Outcome outcome = session_.Run({entry, info.index}, form_, aux_);
        if (outcome != Outcome::kSuccess) {
          return Failed(std::string(info.operation) + " failed (" +
                        std::string(profile::OutcomeWords(outcome)) + ")");
        }
        // Without asking, a test passes when its operation succeeds.
        if (!work_.options.ask) return true;
        const auto seen = work_.frontEnd.Ask(report_.port, report_.identity.imei, test);
        // No answer means the station stopped while waiting; false means the operator saw the test
        // fail.
        if (!seen) return End(Verdict::kStopped, "stopped at the " + next_ + " question");
        return *seen ? true : End(Verdict::kFailed, std::string(info.failure));
      });
      if (!passed) return false;
    }
    return true;
  }

  void Disconnect() {
    const auto start = Clock::now();
    // The port stays open: the station waits on it for the unplug.
    const bool ok =
        link::DisconnectOnExit(session_.link(), session_) == link::HandshakeResult::kSuccess;
    // A failed disconnect shows only in its step and never changes the verdict.
    report_.steps.push_back({"disconnect", ok ? "ok" : "Disconnect failed", SecondsSince(start)});
  }

  const UnitWork& work_;
  UnitSession session_;
  UnitReport report_;
  protocol::MemoryForm form_;
  protocol::AuxDeviceCache aux_;
  Json values_ = Json::object();
  std::optional<UnitProfile> profile_;
  std::vector<history::SettingChange> changes_;
  // The next step's name, used in "stopped before ..." and in the question's stop reason.
  std::string next_;
  // Set by the first End; steps read it to know whether the unit has already ended.
  bool ended_ = false;
};

std::string StepLine(const StepResult& step) {
  char seconds[32];
  // Three decimals, so 0.0421 seconds shows as "0.042 s".
  std::snprintf(seconds, sizeof seconds, "%.3f", step.seconds);
  return step.name + ": " + step.outcome + " (" + seconds + " s)";
}

void Record(const UnitWork& work, const UnitReport& report,
            std::vector<history::SettingChange> changes) {
  history::ConnectionEvents events(work.options.program, report.port, work.origin);
  events.identity() = report.identity;
  std::vector<std::string> lines{"verdict: " + std::string(VerdictWord(report.verdict))};
  if (!report.reason.empty()) lines.push_back("reason: " + report.reason);
  // The profile line is written only when Plan succeeded, so units that ended before it can never
  // match in Provisioned.
  if (!report.unitProfileSha256.empty()) {
    lines.push_back(std::string(kProfileLinePrefix) + report.unitProfileSha256);
  }
  lines.push_back("base profile: " + report.profileSha256);
  if (!report.valuesFrom.empty()) lines.push_back("values: " + report.valuesFrom);
  for (const auto& step : report.steps) lines.push_back(StepLine(step));
  // The setting changes are moved into the event along with the verdict, reason, hashes, values
  // source and step lines.
  work.recorder.Record(events.Make(history::kind::kStationUnit, std::move(changes), lines));
  // The next unit's "already provisioned" reads the store: what waits goes now.
  work.recorder.Deliver();
}

}  // namespace

// The order matters: the event is recorded and delivered before the report line, and a failed
// append is only reported as a problem.
UnitReport RunUnit(const UnitWork& work, link::SerialChannel& channel, const std::string& port) {
  UnitRun run(work, channel, port);
  UnitReport report = run.Run();
  Record(work, report, run.changes());
  if (work.report) {
    if (auto appended = work.report->Append(ReportLine(report)); !appended) {
      work.frontEnd.Problem(appended.error());
    }
  }
  return report;
}

}  // namespace tarvo::station
