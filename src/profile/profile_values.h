// A control's value as a profile holds it: what the window shows. True or
// false for a checkbox, text for a text, a whole number for a number, a list
// row's own text ("EU863-870", "-75 dB", "5g") for a list; null is a number
// or list with no value.
#pragma once

#include <vector>

#include "profile/profile_keys.h"
#include "protocol/aux_device_cache.h"
#include "protocol/control_inventory.h"
#include "protocol/form.h"

namespace tarvo::profile {

// An edit whose value is a whole number rather than text.
bool IsNumberEdit(const protocol::ControlDefinition& control);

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

template <typename Predicate>
Json MakeProfile(const protocol::Form& form, Predicate included) {
  std::vector<const protocol::ControlDefinition*> controls;
  for (const auto& control : protocol::ControlInventory()) {
    if (SettingOf(control) && included(control)) controls.push_back(&control);
  }
  return MakeProfile(form, controls);
}

}  // namespace tarvo::profile
