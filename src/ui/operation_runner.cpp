#include "ui/operation_runner.h"

#include <QCoreApplication>
#include <chrono>

namespace tarvo::ui {

OperationRunner::OperationRunner(std::function<void()> deliver, std::function<void()> cancel)
    : deliver_(std::move(deliver)), cancel_(std::move(cancel)) {}

OperationRunner::~OperationRunner() {
  Shutdown();
}

bool OperationRunner::Start(std::function<void()> work, std::function<void()> done) {
  if (busy_) return false;
  busy_ = true;
  done_ = std::move(done);
  workerDone_ = false;
  emit started();
  worker_ = std::thread([this, work = std::move(work)] {
    work();
    workerDone_ = true;
    QMetaObject::invokeMethod(this, &OperationRunner::Finish, Qt::QueuedConnection);
  });
  return true;
}

void OperationRunner::Finish() {
  if (worker_.joinable()) worker_.join();
  if (!busy_) return;
  busy_ = false;
  if (auto done = std::exchange(done_, {})) done();
  emit finished();
}

void OperationRunner::Cancel() {
  if (busy_ && cancel_) cancel_();
}

void OperationRunner::Shutdown() {
  if (!worker_.joinable()) return;
  Cancel();
  // The worker may be waiting for the user-interface thread to run a form
  // call; run them here until it is through.
  while (!workerDone_) {
    if (deliver_) deliver_();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  worker_.join();
  QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
  busy_ = false;
  done_ = {};
}

}  // namespace tarvo::ui
