#include "ui/operation_runner.h"

#include <QCoreApplication>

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
  emit started();
  worker_ = std::thread([this, work = std::move(work)] {
    work();
    QMetaObject::invokeMethod(this, &OperationRunner::Finish, Qt::QueuedConnection);
  });
  return true;
}

void OperationRunner::Finish() {
  if (worker_.joinable()) worker_.join();
  if (!busy_) return;
  // The operation's last changes may still wait for their batch.
  if (deliver_) deliver_();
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
  // The worker never waits for this thread, so it ends on its own once its
  // wait is cancelled.
  worker_.join();
  QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
  if (deliver_) deliver_();
  busy_ = false;
  done_ = {};
}

}  // namespace tarvo::ui
