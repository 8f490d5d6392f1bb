/*
 * Implements Form so that a worker never waits for the user-interface thread. A worker's change
 * updates mirror_, then queues a closure. The first closure in an empty queue posts
 * ScheduleDelivery to relay_. That runs the queue at once, or arms nextBatch_ for the rest of
 * kBatchMs. A worker's reads come from mirror_. On the user-interface thread, the queue runs first
 * and then the widgets are read. BeginOperation must run on that thread before the worker starts.
 */
#include "ui/widget_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>

#include "ui/typed_edit.h"

namespace tarvo::ui {
namespace {
// Between two batches: the log and the bar still move smoothly for a person;
// more often would only paint more, and painting takes processor time a
// fast device's replies would otherwise get.
constexpr int kBatchMs = 40;
}  // namespace

WidgetForm::WidgetForm(const WindowControls& controls, LogPane& log)
    : controls_(controls), log_(log) {
  nextBatch_.setSingleShot(true);
  // The timeout runs in relay_'s context, on the user-interface thread.
  QObject::connect(&nextBatch_, &QTimer::timeout, &relay_, [this] { RunQueued(); });
}

void WidgetForm::BeginOperation() {
  // Empties the queue before the snapshot, so the mirror reflects every earlier change.
  RunQueued();
  mirror_.Take(controls_);
}

// A control of another kind, or none, reads as empty and ignores changes, as
// a message to a missing control would.
std::string WidgetForm::Text(protocol::ControlId id) const {
  if (!OnUiThread()) return mirror_.Text(id);
  RunQueued();
  const auto* edit = controls_.As<TypedEdit>(id);
  return edit ? edit->text().toStdString() : std::string();
}

void WidgetForm::SetText(protocol::ControlId id, std::string_view text) {
  // Updates the mirror first, so the worker's next read sees its own change before the widget
  // shows it.
  if (!OnUiThread()) mirror_.SetText(id, text);
  Change([this, id, placed = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))] {
    if (auto* edit = controls_.As<TypedEdit>(id)) edit->Place(placed);
  });
}

bool WidgetForm::IsChecked(protocol::ControlId id) const {
  if (!OnUiThread()) return mirror_.IsChecked(id);
  RunQueued();
  const auto* box = controls_.As<QCheckBox>(id);
  return box && box->isChecked();
}

void WidgetForm::SetChecked(protocol::ControlId id, bool checked) {
  if (!OnUiThread()) mirror_.SetChecked(id, checked);
  Change([this, id, checked] {
    if (auto* box = controls_.As<QCheckBox>(id)) box->setChecked(checked);
  });
}

int WidgetForm::Selection(protocol::ControlId id) const {
  if (!OnUiThread()) return mirror_.Selection(id);
  RunQueued();
  const auto* list = controls_.As<QComboBox>(id);
  return list ? list->currentIndex() : -1;
}

bool WidgetForm::Select(protocol::ControlId id, int row) {
  if (!OnUiThread()) {
    // A row the mirror refuses is rejected without queuing anything.
    if (!mirror_.Select(id, row)) return false;
    Change([this, id, row] { controls_.As<QComboBox>(id)->setCurrentIndex(row); });
    return true;
  }
  RunQueued();
  auto* list = controls_.As<QComboBox>(id);
  // Row -1 is accepted. Rows below -1 or at count and beyond are rejected.
  if (!list || row < -1 || row >= list->count()) return false;
  list->setCurrentIndex(row);
  return true;
}

void WidgetForm::AppendLog(std::string_view text) {
  Change([this, line = std::string(text)] { log_.Append(line); });
}

void WidgetForm::Change(std::function<void()> change) {
  if (OnUiThread()) {
    RunQueued();
    change();
    return;
  }
  bool first = false;
  {
    std::lock_guard lock(mutex_);
    // Asks for a delivery only when the queue was empty. Later changes go with that same delivery.
    first = queued_.empty();
    queued_.push_back(std::move(change));
  }
  if (first) {
    QMetaObject::invokeMethod(
        &relay_, [this] { ScheduleDelivery(); }, Qt::QueuedConnection);
  }
}

void WidgetForm::ScheduleDelivery() {
  // An armed timer will run the batch.
  if (nextBatch_.isActive()) return;
  // Before any batch, a full interval counts as passed, so the first delivery is immediate. A
  // batch 15 ms ago arms the timer for 25 ms.
  const qint64 since = sinceBatch_.isValid() ? sinceBatch_.elapsed() : kBatchMs;
  if (since >= kBatchMs) {
    RunQueued();
  } else {
    nextBatch_.start(static_cast<int>(kBatchMs - since));
  }
}

void WidgetForm::RunQueued() const {
  // Loops until the queue is empty, so changes queued while a batch runs also run before return.
  for (;;) {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      // Swaps under the lock and runs without it, so a worker queuing a change is not blocked
      // while widgets change.
      batch.swap(queued_);
    }
    if (batch.empty()) return;
    sinceBatch_.start();
    for (const auto& change : batch) change();
  }
}

void WidgetForm::DeliverPending() {
  RunQueued();
}

}  // namespace tarvo::ui
