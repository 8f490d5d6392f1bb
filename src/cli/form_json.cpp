#include "cli/form_json.h"

#include <nlohmann/json.hpp>

#include "protocol/control_inventory.h"
#include "protocol/versions.h"

namespace tarvo::cli {

std::string FormToJson(const protocol::Form& form) {
  using protocol::ControlKind;
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& control : protocol::ControlInventory()) {
    const std::string key = std::to_string(control.id);
    switch (control.kind) {
      case ControlKind::kEdit:
        json[key] = form.Text(control.id);
        break;
      case ControlKind::kCheckbox:
        json[key] = form.IsChecked(control.id);
        break;
      case ControlKind::kList:
        json[key] = form.Selection(control.id);
        break;
    }
  }
  // The about box's version labels, filled by GetVersions.
  for (const auto& label : protocol::VersionLabelControls()) {
    json[std::to_string(label.id)] = form.Text(label.id);
  }
  // A text typed on the command line need not be valid UTF-8; it is written
  // with replacement characters rather than refused.
  return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace tarvo::cli
