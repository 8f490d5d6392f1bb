#include "ui/widget_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>

#include "ui/typed_edit.h"

namespace tarvo::ui {

WidgetForm::WidgetForm(const WindowControls& controls, LogPane& log)
    : controls_(controls), log_(log) {}

// A control of another kind, or none, reads as empty and ignores changes, as
// a message to a missing control would.
std::string WidgetForm::Text(protocol::ControlId id) const {
  return OnUiThread([&] {
    const auto* edit = controls_.As<TypedEdit>(id);
    return edit ? edit->text().toStdString() : std::string();
  });
}

void WidgetForm::SetText(protocol::ControlId id, std::string_view text) {
  OnUiThread([&] {
    if (auto* edit = controls_.As<TypedEdit>(id)) {
      edit->Place(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
  });
}

bool WidgetForm::IsChecked(protocol::ControlId id) const {
  return OnUiThread([&] {
    const auto* box = controls_.As<QCheckBox>(id);
    return box && box->isChecked();
  });
}

void WidgetForm::SetChecked(protocol::ControlId id, bool checked) {
  OnUiThread([&] {
    if (auto* box = controls_.As<QCheckBox>(id)) box->setChecked(checked);
  });
}

int WidgetForm::Selection(protocol::ControlId id) const {
  return OnUiThread([&] {
    const auto* list = controls_.As<QComboBox>(id);
    return list ? list->currentIndex() : -1;
  });
}

bool WidgetForm::Select(protocol::ControlId id, int row) {
  return OnUiThread([&] {
    auto* list = controls_.As<QComboBox>(id);
    if (!list || row < -1 || row >= list->count()) return false;
    list->setCurrentIndex(row);
    return true;
  });
}

void WidgetForm::AppendLog(std::string_view text) {
  OnUiThread([&] { log_.Append(text); });
}

void WidgetForm::DeliverPending() {
  QCoreApplication::sendPostedEvents(&relay_, QEvent::MetaCall);
}

}  // namespace tarvo::ui
