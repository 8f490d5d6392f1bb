/*
 * Copies the current widget values into a new memory form. It walks the control table and reads
 * each id through the widget type its kind expects. A control whose widget is missing, or is of
 * another type, is left out of the form.
 */
#include "ui/control_snapshot.h"

#include <QCheckBox>
#include <QComboBox>

#include "protocol/control_inventory.h"
#include "ui/typed_edit.h"

namespace tarvo::ui {

protocol::MemoryForm ControlSnapshot(const WindowControls& controls) {
  protocol::MemoryForm form;
  for (const auto& control : protocol::ControlInventory()) {
    switch (control.kind) {
      case protocol::ControlKind::kEdit:
        if (const auto* edit = controls.As<TypedEdit>(control.id)) {
          form.SetText(control.id, edit->text().toStdString());
        }
        break;
      case protocol::ControlKind::kCheckbox:
        if (const auto* box = controls.As<QCheckBox>(control.id)) {
          form.SetChecked(control.id, box->isChecked());
        }
        break;
      case protocol::ControlKind::kList:
        if (const auto* list = controls.As<QComboBox>(control.id)) {
          form.Select(control.id, list->currentIndex());
        }
        break;
    }
  }
  return form;
}

}  // namespace tarvo::ui
