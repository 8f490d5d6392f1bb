// How a profile is written: which settings it holds, whole or in part, what
// their writes would send, and which reads bring them back.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "profile/profile_keys.h"
#include "profile/profile_reading.h"
#include "protocol/bulk_sequences.h"
#include "sys/result.h"

namespace tarvo::profile {

// The outcome of each read, by operation and index.
using Outcomes = std::map<std::pair<const protocol::OperationEntry*, int>, protocol::Outcome>;
bool ReadSucceeded(const Outcomes& outcomes, const ProfileSetting& setting);
// The reads that bring `settings` back, each once, in the order of the bulk
// read.
std::vector<protocol::OperationCall> ReadsFor(const std::vector<const ProfileSetting*>& settings);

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

// Checks each setting a read profile (one without problems) holds whole as
// its write would; one it holds in part can be checked only once the device
// has completed it. Every refusal otherwise, each naming its keys.
sys::Result<ProfilePlan, std::vector<ProfileProblem>> PlanProfile(LoadedProfile profile);

}  // namespace tarvo::profile
