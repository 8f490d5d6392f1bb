// The device history's events of one connection, made from what its
// operations already read and wrote: Connect, each Get or Set with the
// settings it touched before and after, a bulk command as one event, a
// profile read or write as one. The command line and the window both record
// through it; it sends nothing to the device and writes no log.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/connection_events.h"
#include "history/event.h"
#include "profile/profile_keys.h"
#include "profile/write_plan.h"
#include "protocol/form.h"
#include "protocol/operation_registry.h"
#include "protocol/outcome.h"
#include "protocol/versions.h"

namespace tarvo::recording {

class OperationEvents {
 public:
  using Sink = std::function<void(history::Event)>;

  // `program`: "tarvoconfig" or "tarvoconfig-cli". Each event goes to `sink`.
  OperationEvents(std::string program, std::string port, Sink sink);

  void Connected(bool succeeded);
  // The unit as far as this connection has read it.
  const history::Identity& identity() const { return events_.identity(); }

  // One operation, after it ran on `form`: a Get or a Set is an event of its
  // own, or joins the bulk command under way. Hardware tests are not
  // recorded.
  void Operation(const protocol::OperationEntry& entry, int index, protocol::Outcome outcome,
                 const protocol::Form& form);
  // The operations between these make one event: a read-all for
  // ReadAllSettings, a write-all for WriteAllSettings.
  void BeginBulk(std::string_view command);
  void EndBulk();

  // The six version queries of the about box: the unit's module versions,
  // and a get event with their outcome.
  void Versions(const protocol::VersionLabels& labels, protocol::Outcome outcome);

  // What the reads that succeeded brought: the values before of later
  // events, and the unit's identity.
  void Reads(const protocol::Form& form, const profile::Outcomes& outcomes);
  // A profile read: every setting it read into `form`.
  void ProfileRead(const protocol::Form& form, const profile::Outcomes& reads);
  // A profile write: each setting it meant to write, before as last read,
  // after as read back into `device`; the outcome of each Set and of each
  // read back that failed.
  // `kind`: a write of some settings from the window is recorded as such.
  void ProfileWrite(const std::vector<const profile::ProfileSetting*>& settings,
                    const profile::Outcomes& sets, const protocol::Form& device,
                    const profile::Outcomes& readBacks,
                    std::string_view kind = history::kind::kProfileWrite);

 private:
  struct Bulk {
    std::string kind;
    std::vector<history::SettingChange> changes;
    std::vector<std::string> outcome;
  };

  void Known(const protocol::ControlDefinition& control, const std::string& value);
  void KnownVersions(const protocol::VersionLabels& labels);
  std::optional<std::string> Before(const protocol::ControlDefinition& control) const;
  void Record(std::string_view kind, std::vector<history::SettingChange> changes,
              std::vector<std::string> outcome);
  void Profile(std::string_view kind, const std::vector<const profile::ProfileSetting*>& settings,
               const protocol::Form& after, const profile::Outcomes& reads,
               std::vector<std::string> outcome);

  history::ConnectionEvents events_;
  Sink sink_;
  // By profile key: the value last read or written on this connection.
  std::map<std::string, std::string> known_;
  std::optional<Bulk> bulk_;
};

}  // namespace tarvo::recording
