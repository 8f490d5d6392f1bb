// Runs one device operation at a time on a worker thread, so the window keeps
// repainting while a transaction waits. The operation reaches the widgets
// through the WidgetForm, which hands its calls to the user-interface thread.
// Everything here is called on the user-interface thread.
#pragma once

#include <QObject>
#include <atomic>
#include <functional>
#include <thread>

namespace tarvo::ui {

class OperationRunner : public QObject {
  Q_OBJECT

 public:
  // `deliver` runs the form calls the worker has handed over; `cancel` ends
  // the worker's current wait. Both are used when the runner must wait for
  // the worker without the event loop (on destruction).
  OperationRunner(std::function<void()> deliver, std::function<void()> cancel);
  ~OperationRunner() override;

  // Starts `work` on the worker; `done` then runs on this thread before
  // finished() is emitted. False, and nothing runs, while another runs.
  bool Start(std::function<void()> work, std::function<void()> done = {});
  bool busy() const { return busy_; }
  // Ends the current operation's wait early; nothing when idle.
  void Cancel();
  // Cancels and waits for the worker, delivering its form calls meanwhile;
  // for a window that is going away (start nothing afterwards).
  void Shutdown();

 signals:
  void started();
  void finished();

 private:
  void Finish();

  std::function<void()> deliver_;
  std::function<void()> cancel_;
  std::function<void()> done_;
  std::thread worker_;
  std::atomic<bool> workerDone_{false};
  bool busy_ = false;
};

}  // namespace tarvo::ui
