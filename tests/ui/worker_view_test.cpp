// An operation on the worker reads the controls from the window's mirror of
// them, never from the widgets; what it reads back must be what the widgets
// hold once its changes have run.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <memory>

#include "protocol/control_inventory.h"
#include "ui/window_fixture.h"

namespace tarvo::ui {
namespace {

using protocol::ControlKind;

struct ReadBack {
  protocol::ControlId id;
  std::string text;  // edits
  int selection;     // lists
  bool checked;      // boxes
  bool selected;     // lists: whether the row was taken
};

TEST_F(WindowTest, WhatAnOperationReadsBackIsWhatTheWidgetsHold) {
  // Texts each filter trims differently: a phone number, hexadecimal digits,
  // a number over every limit, letters beyond ASCII, and nothing.
  const std::vector<std::string> texts{"+7 912-34", "0A1bG2", "99999999999", "Жук12", ""};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    auto readBacks = std::make_shared<std::vector<ReadBack>>();
    ASSERT_TRUE(window.RunOperation([readBacks, &text](protocol::OperationContext& ctx) {
      for (const auto& control : protocol::ControlInventory()) {
        ReadBack r{control.id, {}, -1, false, false};
        switch (control.kind) {
          case ControlKind::kEdit:
            ctx.form.SetText(control.id, text);
            r.text = ctx.form.Text(control.id);
            break;
          case ControlKind::kCheckbox:
            ctx.form.SetChecked(control.id, !ctx.form.IsChecked(control.id));
            r.checked = ctx.form.IsChecked(control.id);
            break;
          case ControlKind::kList:
            // A row past the end is refused and changes nothing; the last
            // row is taken.
            r.selected = ctx.form.Select(control.id, static_cast<int>(control.rows.size()));
            r.selected |= ctx.form.Select(control.id, static_cast<int>(control.rows.size()) - 1);
            r.selection = ctx.form.Selection(control.id);
            break;
        }
        readBacks->push_back(r);
      }
    }));
    ASSERT_TRUE(WaitIdle());
    for (const ReadBack& r : *readBacks) {
      SCOPED_TRACE(r.id);
      if (auto* edit = qobject_cast<QLineEdit*>(window.Control(r.id))) {
        EXPECT_EQ(r.text, edit->text().toStdString());
      } else if (auto* box = qobject_cast<QCheckBox*>(window.Control(r.id))) {
        EXPECT_EQ(r.checked, box->isChecked());
      } else if (auto* list = qobject_cast<QComboBox*>(window.Control(r.id))) {
        EXPECT_TRUE(r.selected);
        EXPECT_EQ(r.selection, list->currentIndex());
        EXPECT_EQ(r.selection, list->count() - 1);
      }
    }
  }
}

}  // namespace
}  // namespace tarvo::ui
