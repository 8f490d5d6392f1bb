#include "ui/device_values.h"

#include <algorithm>

#include "profile/profile_values.h"
#include "profile/write_check.h"
#include "profile/write_plan.h"

namespace tarvo::ui {

void DeviceValues::Remember(const profile::ProfileSetting& setting, const protocol::Form& form) {
  for (const auto* c : setting.controls) known_[c->id] = profile::ProfileValue(form, *c);
}

void DeviceValues::Remember(const profile::ProfileSetting& setting, const protocol::Form& form,
                            const std::set<protocol::ControlId>& only) {
  for (const auto* c : setting.controls) {
    if (only.contains(c->id)) known_[c->id] = profile::ProfileValue(form, *c);
  }
}

void DeviceValues::RememberOperation(const protocol::OperationEntry& entry, int index,
                                     protocol::Outcome outcome, const protocol::Form& form) {
  if (outcome != protocol::Outcome::kSuccess) return;
  for (const auto& setting : profile::ProfileSettings()) {
    if (setting.index != index) continue;
    if (setting.get == &entry) {
      Remember(setting, form);
    } else if (setting.set == &entry) {
      // A value the write leaves out (the times of a switched-off event)
      // stays as the device had it.
      Remember(setting, form, profile::CheckWrite(setting, form).sent);
    }
  }
}

const profile::Json* DeviceValues::Known(protocol::ControlId id) const {
  const auto it = known_.find(id);
  return it != known_.end() ? &it->second : nullptr;
}

std::vector<const protocol::ControlDefinition*> DeviceValues::Differing(
    const protocol::Form& form) const {
  std::set<const protocol::ControlDefinition*> differing;
  for (const auto& setting : profile::ProfileSettings()) {
    if (setting.information()) continue;
    std::vector<profile::ProfileEntry> entries;
    entries.reserve(setting.controls.size());
    bool changed = false;
    for (const auto* c : setting.controls) {
      entries.push_back({c, profile::ProfileValue(form, *c)});
      const profile::Json* known = Known(c->id);
      changed = changed || (known && *known != entries.back().value);
    }
    if (!changed) continue;
    // Only what a write of the setting as it stands would send is a change
    // the device has not got: the times of a switched-off event are left as
    // the device has them, and so is a setting with no value at all. A
    // setting that cannot be written shows every change, so that a person
    // finds it and hears why.
    profile::HeldSetting held{&setting, {}, {}};
    for (const auto& e : entries) held.entries.push_back(&e);
    std::string why;
    const profile::Check check = profile::CheckSetting(held, form, why);
    if (check == profile::Check::kNothingToGive) continue;
    for (const auto& e : entries) {
      const profile::Json* known = Known(e.control->id);
      const bool sent = check == profile::Check::kRefused || held.sent.contains(e.control->id);
      if (known && *known != e.value && sent) differing.insert(e.control);
    }
  }
  std::vector<const protocol::ControlDefinition*> inOrder;
  for (const auto& control : protocol::ControlInventory()) {
    if (differing.contains(&control)) inOrder.push_back(&control);
  }
  return inOrder;
}

std::vector<const profile::ProfileSetting*> SettingsOf(
    const std::vector<const protocol::ControlDefinition*>& controls) {
  std::vector<const profile::ProfileSetting*> settings;
  for (const auto& setting : profile::ProfileSettings()) {
    const bool held = std::any_of(controls.begin(), controls.end(), [&](const auto* c) {
      return profile::SettingOf(*c) == &setting;
    });
    if (held) settings.push_back(&setting);
  }
  return settings;
}

}  // namespace tarvo::ui
