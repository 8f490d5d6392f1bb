#include "ui/device_values.h"

#include <algorithm>

#include "profile/profile_values.h"
#include "profile/write_check.h"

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
  std::vector<const protocol::ControlDefinition*> differing;
  for (const auto& control : protocol::ControlInventory()) {
    const auto* setting = profile::SettingOf(control);
    if (!setting || setting->information()) continue;
    const profile::Json* known = Known(control.id);
    if (known && *known != profile::ProfileValue(form, control)) differing.push_back(&control);
  }
  return differing;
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
