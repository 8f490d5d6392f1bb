// The Form over the window's widgets. Operations run on a worker thread and
// the widgets are only ever touched on the user-interface thread, yet the
// worker never waits for that thread:
// - a change (a text placed, a box ticked, a row selected, a log line) is
//   queued, and the queue is run there in order, in batches, at most 25
//   times a second, so that the window paints once for many changes instead
//   of once for each;
// - a question (a text read, a row asked for) is answered from the mirror of
//   the controls taken as the operation began and kept up with its own
//   changes, so every call sees the effects of the ones before (a filter
//   trimming placed text included).
// Calls made on the user-interface thread itself run directly on the
// widgets, after whatever is still queued.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <functional>
#include <mutex>
#include <vector>

#include "protocol/form.h"
#include "ui/control_mirror.h"
#include "ui/log_pane.h"
#include "ui/window_controls.h"

namespace tarvo::ui {

class WidgetForm : public protocol::Form {
 public:
  WidgetForm(const WindowControls& controls, LogPane& log);

  std::string Text(protocol::ControlId id) const override;
  void SetText(protocol::ControlId id, std::string_view text) override;
  bool IsChecked(protocol::ControlId id) const override;
  void SetChecked(protocol::ControlId id, bool checked) override;
  int Selection(protocol::ControlId id) const override;
  bool Select(protocol::ControlId id, int row) override;
  void AppendLog(std::string_view text) override;

  // On the user-interface thread, before a worker starts an operation: the
  // mirror its questions are answered from.
  void BeginOperation();

  // Runs `change` on the user-interface thread in order with the form calls,
  // without waiting for it; for a worker that shows its progress.
  void Post(std::function<void()> change) { Change(std::move(change)); }

  // Runs the changes still queued; for a user-interface thread that must see
  // every change of an operation that has ended.
  void DeliverPending();

 private:
  bool OnUiThread() const { return QThread::currentThread() == relay_.thread(); }
  void Change(std::function<void()> change);
  // On the user-interface thread, once changes wait: runs them now, or when
  // the batch interval has passed since the last batch.
  void ScheduleDelivery();
  void RunQueued() const;

  const WindowControls& controls_;
  LogPane& log_;
  // The worker's view of the controls; only the worker touches it while an
  // operation runs.
  ControlMirror mirror_;
  // Lives on the user-interface thread; the deliveries are made to it.
  mutable QObject relay_;
  mutable std::mutex mutex_;
  // The changes handed over and not yet run, oldest first. A delivery is
  // asked for when the first one arrives, not for every one.
  mutable std::vector<std::function<void()>> queued_;
  QTimer nextBatch_;
  mutable QElapsedTimer sinceBatch_;
};

}  // namespace tarvo::ui
