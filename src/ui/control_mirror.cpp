/*
 * Take copies each control into one of three maps by widget type: edits with their text and length
 * limit, checkboxes with their tick, and lists with their selection and row count. The accessors
 * then read and change only these copies. An id missing from the matching map answers as a missing
 * control.
 */
#include "ui/control_mirror.h"

#include <QCheckBox>
#include <QComboBox>
#include <QString>

#include "protocol/input_filter.h"
#include "ui/typed_edit.h"

namespace tarvo::ui {

void ControlMirror::Take(const WindowControls& controls) {
  edits_.clear();
  boxes_.clear();
  lists_.clear();
  controls.ForEach([this](protocol::ControlId id, QWidget* widget) {
    if (const auto* edit = qobject_cast<const TypedEdit*>(widget)) {
      edits_[id] = {edit->text().toStdString(), edit->maxLength()};
    } else if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
      boxes_[id] = box->isChecked();
    } else if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
      lists_[id] = {list->currentIndex(), list->count()};
    }
  });
}

std::string ControlMirror::Text(protocol::ControlId id) const {
  const auto it = edits_.find(id);
  return it != edits_.end() ? it->second.text : std::string();
}

// As the edit holds it: cut at its length limit, then trimmed by its filter
// (which places what it keeps, which the filter sees again) until it stands.
void ControlMirror::SetText(protocol::ControlId id, std::string_view text) {
  const auto it = edits_.find(id);
  if (it == edits_.end()) return;
  Edit& edit = it->second;
  // Cuts by QString, so the limit counts characters, not bytes of the UTF-8 text.
  auto held = [&edit](const QString& placed) { return placed.left(edit.maxLength).toStdString(); };
  std::string now = held(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  if (now == edit.text) return;  // no change, so the filter does not run
  // Repeats until the filter returns the text unchanged. If the filter's output is cut again at
  // the limit, that shorter text is filtered once more.
  for (;;) {
    const std::string kept = protocol::ApplyInputFilter(id, now);
    if (kept == now) break;
    now = held(QString::fromStdString(kept));
  }
  edit.text = std::move(now);
}

bool ControlMirror::IsChecked(protocol::ControlId id) const {
  const auto it = boxes_.find(id);
  return it != boxes_.end() && it->second;
}

void ControlMirror::SetChecked(protocol::ControlId id, bool checked) {
  if (const auto it = boxes_.find(id); it != boxes_.end()) it->second = checked;
}

int ControlMirror::Selection(protocol::ControlId id) const {
  const auto it = lists_.find(id);
  // -1 answers both for a missing list and for a list with no selection.
  return it != lists_.end() ? it->second.selection : -1;
}

bool ControlMirror::Select(protocol::ControlId id, int row) {
  const auto it = lists_.find(id);
  // Accepts rows from -1 (no selection) to the last row. Any other row leaves the selection alone
  // and returns false.
  if (it == lists_.end() || row < -1 || row >= it->second.rows) return false;
  it->second.selection = row;
  return true;
}

}  // namespace tarvo::ui
