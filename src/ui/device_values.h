// What the window last knew the device to hold, control by control: taken
// from a read, or from a write the device acknowledged (the values it sent).
// A control whose value now differs is a change the device has not got; a
// control the device was never asked about has nothing to differ from.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "profile/profile_keys.h"
#include "protocol/form.h"
#include "protocol/outcome.h"

namespace tarvo::ui {

class DeviceValues {
 public:
  // The values of `setting`'s controls as `form` holds them, all of them or
  // the ones in `only`.
  void Remember(const profile::ProfileSetting& setting, const protocol::Form& form);
  void Remember(const profile::ProfileSetting& setting, const protocol::Form& form,
                const std::set<protocol::ControlId>& only);
  // What operation `entry` (with its index) tells of the device once it has
  // ended with `outcome` and the form shows its effect: a successful read
  // the values it brought, an acknowledged write the values it sent.
  void RememberOperation(const protocol::OperationEntry& entry, int index,
                         protocol::Outcome outcome, const protocol::Form& form);
  void Forget() { known_.clear(); }

  // The device's value of a control, or nullptr when it is not known.
  const profile::Json* Known(protocol::ControlId id) const;
  // The writable controls whose value in `form` differs from the device's
  // and that a write of their setting would send, in table order.
  std::vector<const protocol::ControlDefinition*> Differing(const protocol::Form& form) const;

 private:
  std::map<protocol::ControlId, profile::Json> known_;
};

// The settings `controls` belong to, each once, in the order of the bulk
// write.
std::vector<const profile::ProfileSetting*> SettingsOf(
    const std::vector<const protocol::ControlDefinition*>& controls);

}  // namespace tarvo::ui
