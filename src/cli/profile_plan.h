// How the profile commands go about a profile: which settings it holds,
// whole or in part, what their writes would send, and which reads bring them
// back.
#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli/device_session.h"
#include "cli/profile.h"
#include "protocol/bulk_sequences.h"
#include "protocol/memory_form.h"

namespace tarvo::cli {

// Reads and checks a profile file; nullopt after naming every problem.
std::optional<LoadedProfile> LoadProfile(const std::string& path, std::ostream& err);

// The outcome of each read, by operation and index.
using Outcomes = std::map<std::pair<const protocol::OperationEntry*, int>, protocol::Outcome>;
bool ReadSucceeded(const Outcomes& outcomes, const ProfileSetting& setting);
// The reads that bring `settings` back, each once, in the order of the bulk
// read.
std::vector<protocol::OperationCall> ReadsFor(const std::vector<const ProfileSetting*>& settings);
// Runs the reads into `form`; a paired device not in use is shown as well.
Outcomes ReadInto(DeviceSession& session, const std::vector<protocol::OperationCall>& calls,
                  protocol::MemoryForm& form);

// "a.b, c.d" for a message.
std::string KeyList(const std::vector<const protocol::ControlDefinition*>& controls);

// What a profile asks of one setting: the keys it holds, with their values.
struct HeldSetting {
  const ProfileSetting* setting = nullptr;
  std::vector<const ProfileEntry*> entries;
  // The controls its write sends, once checked; none when it is left alone.
  std::set<protocol::ControlId> sent;

  bool whole() const { return entries.size() == setting->controls.size(); }
  // Every key it holds says "no value".
  bool nothingToGive() const;
  std::vector<const protocol::ControlDefinition*> controls() const;
  // Held values its write leaves out, as a switched-off event does its times.
  std::vector<const protocol::ControlDefinition*> unsent() const;
  void PlaceInto(protocol::Form& form) const;
};

// The keys a profile can hold that are written.
std::size_t WritableKeys();

enum class Check { kWrite, kNothingToGive, kRefused };

// Whether the setting, as the form holds it, can be written, and what its
// write sends (into held.sent); a setting whose keys all say "no value" is
// left alone rather than refused. `why` names the keys of a refusal.
Check CheckSetting(HeldSetting& held, const protocol::Form& form, std::string& why);

// A profile as checked before the port is opened.
struct ProfilePlan {
  LoadedProfile profile;
  std::vector<HeldSetting> held;  // in the order of the bulk write
  std::vector<const protocol::ControlDefinition*> information;
  std::vector<const protocol::ControlDefinition*> nothingToGive;
  std::size_t heldKeys = 0;
};

// Loads the profile and checks each setting it holds whole as its write
// would; one it holds in part can be checked only once the device has
// completed it. nullopt after naming every problem.
std::optional<ProfilePlan> PlanProfile(const std::string& path, std::ostream& err);

}  // namespace tarvo::cli
