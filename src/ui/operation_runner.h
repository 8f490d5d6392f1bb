// Runs one device operation at a time on a worker thread, so the window keeps
// repainting while a transaction waits. The operation reaches the widgets
// through the WidgetForm, which queues its changes for the user-interface
// thread and never makes the worker wait for that thread. Everything here is
// called on the user-interface thread.
#pragma once

#include <QObject>
#include <functional>
#include <thread>

namespace tarvo::ui {

class OperationRunner : public QObject {
  Q_OBJECT

 public:
  // `deliver` runs the form changes the worker has queued and not yet seen
  // run, before `done` and on destruction; `cancel` ends the worker's
  // current wait.
  OperationRunner(std::function<void()> deliver, std::function<void()> cancel);
  ~OperationRunner() override;

  // Starts `work` on the worker; `done` then runs on this thread before
  // finished() is emitted. False, and nothing runs, while another runs.
  bool Start(std::function<void()> work, std::function<void()> done = {});
  bool busy() const { return busy_; }
  // Ends the current operation's wait early; nothing when idle.
  void Cancel();
  // Cancels and waits for the worker, then delivers its last form changes;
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
  bool busy_ = false;
};

}  // namespace tarvo::ui
