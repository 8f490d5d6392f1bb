#include "ui/event_configuration.h"

#include "history/fingerprint.h"
#include "profile/profile_values.h"

namespace tarvo::ui {
namespace {

using protocol::ControlDefinition;
using protocol::ControlKind;

enum class Placing { kValue, kFingerprint, kNone };

// A control that stands for a writable setting of the device.
const ControlDefinition* SettingControl(const std::string& key) {
  const ControlDefinition* control = protocol::FindControlByKey(key);
  if (control == nullptr) return nullptr;
  const profile::ProfileSetting* setting = profile::SettingOf(*control);
  if (setting == nullptr || setting->information()) return nullptr;
  return control;
}

Placing PlacingOf(const history::SettingChange& change) {
  if (!change.after || SettingControl(change.key) == nullptr) return Placing::kNone;
  if (history::IsFingerprint(*change.after)) return Placing::kFingerprint;
  return Placing::kValue;
}

// The recorded text back in the profile's words: a text as it is; a number,
// true or false, or null (no value) as the event wrote them.
profile::Json RecordedValue(const ControlDefinition& control, const std::string& text) {
  const bool plainText = control.kind == ControlKind::kEdit && !profile::IsNumberEdit(control);
  if (plainText) return text;
  if (control.kind == ControlKind::kCheckbox) return text == "true";
  if (text == "null") return nullptr;
  // A list's row, or a number edit's text (a number when it was one).
  return text;
}

}  // namespace

bool HasPlaceableValues(const history::Event& event) {
  for (const auto& change : event.changes) {
    if (PlacingOf(change) == Placing::kValue) return true;
  }
  return false;
}

PlacedEvent PlaceEventValues(protocol::Form& form, const history::Event& event) {
  PlacedEvent placed;
  for (const auto& change : event.changes) {
    switch (PlacingOf(change)) {
      case Placing::kNone:
        break;
      case Placing::kFingerprint:
        placed.fingerprints.push_back(change.key);
        break;
      case Placing::kValue: {
        const ControlDefinition& control = *SettingControl(change.key);
        profile::PlaceValue(form, control, RecordedValue(control, *change.after));
        ++placed.placed;
        break;
      }
    }
  }
  return placed;
}

}  // namespace tarvo::ui
