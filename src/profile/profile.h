// Profiles: a device's settings in a JSON file that a person can read and
// edit. After the format name and version come the settings under the keys of
// the control table, grouped like the window's pages ("lora.dev_eui" is
// {"lora": {"dev_eui": ...}}, "ble.siz_tags[3]" the fourth entry of a list).
// Values are what the window shows: true or false for a checkbox, text for a
// text, a whole number for a number, a list row's own text ("EU863-870",
// "-75 dB", "5g") for a list; null is a number or list with no value. The
// read-only values (IMEI, IMSI, device ID, XNB ID) are information: kept, never
// written, never compared.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/aux_device_cache.h"
#include "protocol/control_inventory.h"
#include "protocol/form.h"
#include "protocol/operation_registry.h"
#include "protocol/outcome.h"

namespace tarvo::profile {

using Json = nlohmann::ordered_json;

inline constexpr std::string_view kProfileFormat = "tarvoconfig-profile";
inline constexpr int kProfileVersion = 1;

// One setting of the device: the controls one write operation (with its
// index) sends, and the read that brings them back.
struct ProfileSetting {
  const protocol::OperationEntry* get = nullptr;
  const protocol::OperationEntry* set = nullptr;  // none for information
  int index = 0;
  std::vector<const protocol::ControlDefinition*> controls;  // in table order

  bool information() const { return set == nullptr; }
};

// Every setting a profile can hold: the writable ones in the order of the
// bulk write, then the information.
std::span<const ProfileSetting> ProfileSettings();
// The setting a control belongs to; nullptr for a control that stands for
// nothing in the device.
const ProfileSetting* SettingOf(const protocol::ControlDefinition& control);

// The value of a control as a profile holds it.
Json ProfileValue(const protocol::Form& form, const protocol::ControlDefinition& control);
// Places a profile value (as checked by ParseProfile) into the form.
void PlaceValue(protocol::Form& form, const protocol::ControlDefinition& control,
                const Json& value);
// "" or null: nothing that the device could be given.
bool IsNoValue(const Json& value);

// A paired auxiliary device that is not in use shows nowhere in the window,
// but the read has put it into the cache: it goes into the controls for the
// profile, so that a profile keeps "period 0" or "off" rather than nothing.
void ShowAuxDevicesNotInUse(protocol::Form& form, const protocol::AuxDeviceCache& cache);

// A profile of the controls `included` says yes to, from the form.
template <typename Predicate>
Json MakeProfile(const protocol::Form& form, Predicate included);
Json MakeProfile(const protocol::Form& form,
                 const std::vector<const protocol::ControlDefinition*>& controls);

struct ProfileEntry {
  const protocol::ControlDefinition* control = nullptr;
  Json value;  // as the device would show it: hex digits in upper case
};

// What is wrong with a profile: the key (empty for the file as a whole) and
// why, in words.
struct ProfileProblem {
  std::string key;
  std::string reason;
};

struct LoadedProfile {
  std::vector<ProfileEntry> entries;  // in table order
  std::vector<ProfileProblem> problems;
};

// Reads a profile's text and checks every value against what the device
// takes, one key at a time: the format, unknown keys, wrong types and values
// the device would refuse are problems.
LoadedProfile ParseProfile(std::string_view text);

// What the write operation of `setting` makes of the values in `form`,
// found without sending anything.
struct WriteCheck {
  // Why it would not send them as they stand ("SetLoraHopData would end with
  // \"error.\""); nullopt when it would.
  std::optional<std::string> refusal;
  // The controls it reads, so sends: a value it leaves out (the hop period
  // while hopping is off, the times of a switched-off event) is not written.
  std::set<protocol::ControlId> sent;
};
WriteCheck CheckWrite(const ProfileSetting& setting, const protocol::Form& form);

// The outcome's line without its line end: "error (data is out of range).".
std::string OutcomeWords(protocol::Outcome outcome);

// A value as a diff shows it: JSON text ("\"net\"", 5, true, null).
std::string ShowValue(const Json& value);

template <typename Predicate>
Json MakeProfile(const protocol::Form& form, Predicate included) {
  std::vector<const protocol::ControlDefinition*> controls;
  for (const auto& control : protocol::ControlInventory()) {
    if (SettingOf(control) && included(control)) controls.push_back(&control);
  }
  return MakeProfile(form, controls);
}

}  // namespace tarvo::profile
