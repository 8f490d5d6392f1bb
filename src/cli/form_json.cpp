#include "cli/form_json.h"

#include <nlohmann/json.hpp>

#include "protocol/control_inventory.h"
#include "protocol/versions.h"

namespace tarvo::cli {
namespace {

std::string NameOf(const protocol::ControlDefinition& control, FormNames names) {
  return names == FormNames::kKeys ? std::string(control.key) : std::to_string(control.id);
}

}  // namespace

std::string FormToJson(const protocol::Form& form, FormNames names) {
  using protocol::ControlKind;
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& control : protocol::ControlInventory()) {
    const std::string name = NameOf(control, names);
    switch (control.kind) {
      case ControlKind::kEdit:
        json[name] = form.Text(control.id);
        break;
      case ControlKind::kCheckbox:
        json[name] = form.IsChecked(control.id);
        break;
      case ControlKind::kList:
        json[name] = form.Selection(control.id);
        break;
    }
  }
  // The about box's version labels, filled by GetVersions.
  for (const auto& label : protocol::VersionLabelControls()) {
    json[NameOf(label, names)] = form.Text(label.id);
  }
  // A text typed on the command line need not be valid UTF-8; it is written
  // with replacement characters rather than refused.
  return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace tarvo::cli
