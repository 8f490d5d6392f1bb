/*
 * Resets each control in the control table by its kind: edits get empty text, checkboxes are
 * unticked and lists are set to row 0.
 */
#include "ui/clear_all_fields.h"

#include "protocol/control_inventory.h"

namespace tarvo::ui {

void ClearAllFields(protocol::Form& form) {
  for (const protocol::ControlDefinition& control : protocol::ControlInventory()) {
    switch (control.kind) {
      case protocol::ControlKind::kEdit:
        form.SetText(control.id, "");
        break;
      case protocol::ControlKind::kCheckbox:
        form.SetChecked(control.id, false);
        break;
      case protocol::ControlKind::kList:
        form.Select(control.id, 0);
        break;
    }
  }
}

}  // namespace tarvo::ui
