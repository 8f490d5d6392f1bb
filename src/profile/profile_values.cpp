/*
 * Converts between a form's controls and profile values in both directions, and builds whole
 * profiles. ProfileValue reads one control into JSON and PlaceValue writes one back into the form.
 * MakeProfile puts the format and version first. It then splits each control's key into an object
 * path and list position and sets the value there in the nested document. ShowAuxDevicesNotInUse
 * fills controls from the auxiliary device cache, so a profile made afterwards includes those
 * devices.
 */
#include "profile/profile_values.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "protocol/control_ids.h"

namespace tarvo::profile {

using protocol::ControlDefinition;
using protocol::ControlKind;

bool IsNumberEdit(const ControlDefinition& control) {
  return control.kind == ControlKind::kEdit && control.value.number;
}

Json ProfileValue(const protocol::Form& form, const ControlDefinition& control) {
  switch (control.kind) {
    case ControlKind::kCheckbox:
      return form.IsChecked(control.id);
    case ControlKind::kList: {
      const int row = form.Selection(control.id);
      // Row 0 and any row out of range give null; row 2 gives the text of rows[2].
      if (row <= 0 || row >= static_cast<int>(control.rows.size())) return nullptr;
      return control.rows[static_cast<std::size_t>(row)];
    }
    case ControlKind::kEdit:
      break;
  }
  const std::string text = form.Text(control.id);
  if (!IsNumberEdit(control)) return text;
  if (text.empty()) return nullptr;
  std::int64_t number = 0;
  // "42" gives the number 42, but "42a", "" after trimming or an overflowing value stays as the
  // text itself.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  // What a Get puts there is always a plain number; anything else stays text.
  if (ec != std::errc() || end != text.data() + text.size()) return text;
  return number;
}

void PlaceValue(protocol::Form& form, const ControlDefinition& control, const Json& value) {
  switch (control.kind) {
    case ControlKind::kCheckbox:
      form.SetChecked(control.id, value.get<bool>());
      return;
    case ControlKind::kList: {
      int row = -1;
      if (value.is_string()) {
        // The search skips row 0, so text that names no later row gives rows.size() as the row. A
        // value that is not a string gives -1.
        const auto it = std::find(control.rows.begin() + 1, control.rows.end(), value);
        row = static_cast<int>(it - control.rows.begin());
      }
      form.Select(control.id, row);
      return;
    }
    case ControlKind::kEdit:
      if (value.is_null()) {
        form.SetText(control.id, "");
      } else if (value.is_string()) {
        form.SetText(control.id, value.get<std::string>());
      } else {
        // Numbers go in as their JSON text, so 5 becomes "5".
        form.SetText(control.id, value.dump());
      }
      return;
  }
}

bool IsNoValue(const Json& value) {
  return value.is_null() || (value.is_string() && value.get<std::string>().empty());
}

void ShowAuxDevicesNotInUse(protocol::Form& form, const protocol::AuxDeviceCache& cache) {
  namespace ctl = protocol::ctl;
  const auto show = [&form](const protocol::AuxDeviceRecord& record, protocol::ControlId mac,
                            protocol::ControlId list, protocol::ControlId value) {
    // A record is placed only when its type list has nothing selected and its value text is
    // exactly "0".
    if (form.Selection(list) > 0 || record.valueText != "0") return false;
    form.Select(list, static_cast<int>(record.row));
    form.SetText(mac, record.macText);
    form.SetText(value, record.valueText);
    return true;
  };
  for (const auto& record : cache.gasAnalyzers) {
    // There is one set of gas analyser controls, so the first record placed stops the loop.
    if (show(record, ctl::kGasAnalyzerMac, ctl::kGasAnalyzerType, ctl::kGasAnalyzerPeriod)) break;
  }
  show(cache.token, ctl::kTokenMac, ctl::kTokenType, ctl::kTokenOnOff);
}

Json MakeProfile(const protocol::Form& form,
                 const std::vector<const ControlDefinition*>& controls) {
  Json profile = Json::object();
  profile["format"] = kProfileFormat;
  profile["version"] = kProfileVersion;
  for (const ControlDefinition* control : controls) {
    const KeyPath path = SplitKey(control->key);
    Json* node = &profile;
    for (const auto& name : path.objects) node = &(*node)[name];
    Json value = ProfileValue(form, *control);
    if (!path.position) {
      (*node)[path.name] = std::move(value);
      continue;
    }
    Json& list = (*node)[path.name];
    // The list is padded with nulls up to the position: "tags[3]" alone gives [null, null, null,
    // value].
    if (!list.is_array()) list = Json::array();
    while (list.size() <= *path.position) list.push_back(nullptr);
    list[*path.position] = std::move(value);
  }
  return profile;
}

}  // namespace tarvo::profile
