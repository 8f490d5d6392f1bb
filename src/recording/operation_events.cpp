/*
 * Turns operation results into history events handed to the sink. `known_` keeps the last read or
 * written value of each control key, so every change carries its value before and after. The IMEI,
 * IMSI, device id and module versions also go into the events' identity. A single operation
 * records one event, except between BeginBulk and EndBulk, when changes and outcome lines gather
 * into one event. Profile reads and writes each record one event for the controls of their
 * settings.
 */
#include "recording/operation_events.h"

#include "profile/profile_values.h"
#include "protocol/bulk_sequences.h"
#include "protocol/control_ids.h"
#include "protocol/setting_row.h"
#include "protocol/versions.h"

namespace tarvo::recording {
namespace {

using history::SettingChange;
using protocol::ControlDefinition;

// A value as the profile holds it: a text as it is, anything else (a number,
// true, null for no value) in the profile's words.
std::string ValueText(const protocol::Form& form, const ControlDefinition& control) {
  const profile::Json value = profile::ProfileValue(form, control);
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

// The controls an operation reads or writes: every row whose Get or Set it
// is (a shared Get serves several), the one control of its index when the
// setting is indexed.
std::vector<const ControlDefinition*> ControlsOf(std::string_view operation, int index) {
  std::vector<const ControlDefinition*> controls;
  for (const auto& row : protocol::SettingTable()) {
    if (row.getName != operation && row.setName != operation) continue;
    for (std::size_t i = 0; i < row.controls.size(); ++i) {
      // For an indexed row only the control at `index` is taken; for an unindexed row all controls
      // are taken and `index` is ignored.
      if (row.indexed && static_cast<int>(i) != index) continue;
      controls.push_back(&row.controls[i]);
    }
  }
  return controls;
}

// "GetApn: success."; empty for an operation that did nothing.
std::string OutcomeText(std::string_view operation, protocol::Outcome outcome) {
  std::string_view line = protocol::OutcomeLine(outcome);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.empty()) return {};
  return std::string(operation) + ": " + std::string(line);
}

// The outcome of each call in `outcomes`, or of those that failed only.
void AddOutcomes(const profile::Outcomes& outcomes, bool failedOnly,
                 std::vector<std::string>& lines) {
  for (const auto& [call, outcome] : outcomes) {
    if (failedOnly && outcome == protocol::Outcome::kSuccess) continue;
    if (auto line = OutcomeText(call.first->name, outcome); !line.empty()) lines.push_back(line);
  }
}

}  // namespace

OperationEvents::OperationEvents(std::string program, std::string port, Sink sink)
    : events_(std::move(program), std::move(port)), sink_(std::move(sink)) {}

void OperationEvents::Known(const ControlDefinition& control, const std::string& value) {
  // Overwrites any earlier value; this becomes the "before" of the next change to the same key.
  known_[std::string(control.key)] = value;
  auto& identity = events_.identity();
  // Only these three controls also update the identity.
  switch (control.id) {
    case protocol::ctl::kImei:
      identity.imei = value;
      break;
    case protocol::ctl::kImsi:
      identity.imsi = value;
      break;
    case protocol::ctl::kDeviceId:
      identity.deviceId = value;
      break;
    default:
      break;
  }
}

void OperationEvents::KnownVersions(const protocol::VersionLabels& labels) {
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const auto& module = protocol::kVersionModules[i];
    const std::string version = protocol::VersionShown(module, labels[i]);
    // An empty version (a failed or unrun query) leaves any earlier known version in place.
    if (!version.empty()) events_.identity().versions[std::string(module.key)] = version;
  }
}

void OperationEvents::Versions(const protocol::VersionLabels& labels, protocol::Outcome outcome) {
  KnownVersions(labels);
  std::vector<std::string> lines;
  if (auto line = OutcomeText("GetVersions", outcome); !line.empty()) lines.push_back(line);
  // Recorded directly even while a bulk is open, with no setting changes.
  Record(history::kind::kGet, {}, std::move(lines));
}

std::optional<std::string> OperationEvents::Before(const ControlDefinition& control) const {
  const auto found = known_.find(std::string(control.key));
  // A control never read or written has no "before".
  if (found == known_.end()) return std::nullopt;
  return found->second;
}

void OperationEvents::Record(std::string_view kind, std::vector<SettingChange> changes,
                             std::vector<std::string> outcome) {
  sink_(events_.Make(kind, std::move(changes), std::move(outcome)));
}

void OperationEvents::Connected(bool succeeded) {
  Record(history::kind::kConnect, {}, {succeeded ? "Connect: success." : "Connect: failed."});
}

void OperationEvents::Operation(const protocol::OperationEntry& entry, int index,
                                protocol::Outcome outcome, const protocol::Form& form) {
  // Hardware tests change no setting.
  if (entry.kind == protocol::OperationKind::kTest) return;
  const bool succeeded = outcome == protocol::Outcome::kSuccess;
  std::vector<SettingChange> changes;
  for (const auto* control : ControlsOf(entry.name, index)) {
    // `Before` must be read before `Known` overwrites the same key below.
    SettingChange change{std::string(control->key), Before(*control), std::nullopt};
    // A failed Get or Set leaves the device's value unknown.
    if (succeeded) {
      change.after = ValueText(form, *control);
      Known(*control, *change.after);
    }
    changes.push_back(std::move(change));
  }
  if (entry.name == "GetVersions") {
    protocol::VersionLabels labels;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      // After a GetVersions run the labels are taken back out of the form, where GetVersions
      // placed them.
      labels[i] = form.Text(protocol::kVersionModules[i].label);
    }
    KnownVersions(labels);
  }
  std::vector<std::string> lines;
  if (auto line = OutcomeText(entry.name, outcome); !line.empty()) lines.push_back(line);
  // Inside a bulk nothing is recorded yet; EndBulk records the gathered changes and lines as one
  // event.
  if (bulk_) {
    bulk_->changes.insert(bulk_->changes.end(), changes.begin(), changes.end());
    bulk_->outcome.insert(bulk_->outcome.end(), lines.begin(), lines.end());
    return;
  }
  // Every kind other than a read (tests returned earlier) is recorded as a Set.
  const bool read = entry.kind == protocol::OperationKind::kRead;
  Record(read ? history::kind::kGet : history::kind::kSet, std::move(changes), std::move(lines));
}

void OperationEvents::BeginBulk(std::string_view command) {
  // A bulk still open is recorded on its own first; bulks never nest or merge.
  EndBulk();
  const std::string_view kind =
      command == protocol::kWriteAllSettings ? history::kind::kWriteAll : history::kind::kReadAll;
  bulk_ = Bulk{.kind = std::string(kind), .changes = {}, .outcome = {}};
}

void OperationEvents::EndBulk() {
  if (!bulk_) return;
  Bulk bulk = std::move(*bulk_);
  // `bulk_` is already empty when the sink runs, and a second EndBulk does nothing.
  bulk_.reset();
  Record(bulk.kind, std::move(bulk.changes), std::move(bulk.outcome));
}

// Updates known values only and records no event; failed reads are skipped.
void OperationEvents::Reads(const protocol::Form& form, const profile::Outcomes& outcomes) {
  for (const auto& [call, outcome] : outcomes) {
    if (outcome != protocol::Outcome::kSuccess) continue;
    for (const auto* control : ControlsOf(call.first->name, call.second)) {
      Known(*control, ValueText(form, *control));
    }
  }
}

void OperationEvents::ProfileRead(const protocol::Form& form, const profile::Outcomes& reads) {
  std::vector<const profile::ProfileSetting*> settings;
  // Every profile setting is considered; those whose read failed still count below.
  for (const auto& setting : profile::ProfileSettings()) settings.push_back(&setting);
  std::size_t read = 0;
  for (const auto& entry : reads) read += entry.second == protocol::Outcome::kSuccess ? 1 : 0;
  // For example "7 of 9 reads succeeded", followed only by the failed reads' lines.
  std::vector<std::string> lines{std::to_string(read) + " of " + std::to_string(reads.size()) +
                                 " reads succeeded"};
  AddOutcomes(reads, true, lines);
  Profile(history::kind::kProfileRead, settings, form, reads, std::move(lines));
}

void OperationEvents::ProfileWrite(const std::vector<const profile::ProfileSetting*>& settings,
                                   const profile::Outcomes& sets, const protocol::Form& device,
                                   const profile::Outcomes& readBacks, std::string_view kind) {
  std::vector<std::string> lines;
  // Every set's outcome is listed, but only failed read-backs; the after values come from the
  // read-backs.
  AddOutcomes(sets, false, lines);
  AddOutcomes(readBacks, true, lines);
  Profile(kind, settings, device, readBacks, std::move(lines));
}

void OperationEvents::Profile(std::string_view kind,
                              const std::vector<const profile::ProfileSetting*>& settings,
                              const protocol::Form& after, const profile::Outcomes& reads,
                              std::vector<std::string> outcome) {
  std::vector<SettingChange> changes;
  for (const auto* setting : settings) {
    // A setting's controls get an after value only when its read succeeded.
    const bool read = profile::ReadSucceeded(reads, *setting);
    for (const auto* control : setting->controls) {
      SettingChange change{std::string(control->key), Before(*control), std::nullopt};
      if (read) {
        change.after = ValueText(after, *control);
        Known(*control, *change.after);
      }
      // A control with neither a known before nor an after adds nothing to the event.
      if (change.before || change.after) changes.push_back(std::move(change));
    }
  }
  Record(kind, std::move(changes), std::move(outcome));
}

}  // namespace tarvo::recording
