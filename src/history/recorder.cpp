#include "history/recorder.h"

namespace tarvo::history {
namespace {

// Events carried to the store in one transaction.
constexpr std::int64_t kDeliveryBatch = 64;

}  // namespace

std::string RecorderStatus::WindowText() const {
  return "История: не записано, " + std::to_string(queued) + " в очереди";
}

std::string RecorderStatus::CommandLineText() const {
  return "history not recorded, " + std::to_string(queued) + " queued: " + problem;
}

Recorder::Recorder(RecorderOptions options)
    : options_(std::move(options)), targetKey_(options_.target.Key()) {
  auto spool = Spool::Open(options_.spoolPath);
  spool_ = std::move(spool.value);
  spoolProblem_ = std::move(spool.error);
  if (spool_) {
    if (auto count = spool_->Count(targetKey_); count.ok()) queued_ = count.value;
  }
  if (options_.deliverInBackground) {
    woken_ = true;  // what an earlier run left goes first
    thread_ = std::thread([this] { Run(); });
  }
}

Recorder::~Recorder() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(wakeMutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
}

void Recorder::Run() {
  std::unique_lock lock(wakeMutex_);
  while (!stopping_) {
    if (!woken_) {
      if (Status().problem.empty()) {
        wake_.wait(lock, [this] { return woken_ || stopping_; });
      } else {
        wake_.wait_for(lock, options_.retryAfter, [this] { return woken_ || stopping_; });
      }
    }
    if (stopping_) break;
    woken_ = false;
    lock.unlock();
    Deliver();
    lock.lock();
  }
}

SecretPolicy Recorder::PolicyForRecording() {
  if (policy_) return *policy_;
  if (spool_) policy_ = spool_->Policy(targetKey_);
  if (!policy_) {
    // The store has not answered yet from here: its salt is not known, so
    // the spool's events get one of their own, kept for the ones after them.
    // They still tell a changed secret from the same one.
    policy_ = SecretPolicy{NewSalt(), false};
    if (spool_) spool_->SavePolicy(targetKey_, *policy_);
  }
  return *policy_;
}

void Recorder::Record(Event event) noexcept {
  try {
    if (event.id.empty()) event.id = NewEventId();
    if (event.at.empty()) event.at = UtcNow();
    {
      std::lock_guard lock(spoolMutex_);
      if (!spool_) {
        auto spool = Spool::Open(options_.spoolPath);
        spool_ = std::move(spool.value);
        spoolProblem_ = std::move(spool.error);
      }
      ProtectSecrets(event, PolicyForRecording());
      std::string error = spool_ ? spool_->Put(targetKey_, event) : spoolProblem_;
      if (!error.empty()) {
        // Without a spool the event waits in memory: it still reaches the
        // store unless the program ends first.
        spoolProblem_ = std::move(error);
        unspooled_.push_back(std::move(event));
      }
    }
    ++queued_;
    if (thread_.joinable()) {
      {
        std::lock_guard lock(wakeMutex_);
        woken_ = true;
      }
      wake_.notify_one();
    }
  } catch (...) {
    // Recording must not fail the operation; the event is lost, and says so.
    SetProblem("an event could not be recorded");
  }
}

bool Recorder::Deliver() {
  try {
    std::lock_guard lock(deliveryMutex_);
    return DeliverLocked();
  } catch (...) {
    SetProblem("the history could not be delivered");
    return false;
  }
}

bool Recorder::OpenStore() {
  auto opened =
      Store::Open(options_.target, {.readOnly = false, .keepSecrets = options_.keepSecrets});
  if (!opened.ok()) {
    SetProblem(std::move(opened.error));
    return false;
  }
  store_ = std::move(opened.value);
  std::lock_guard lock(spoolMutex_);
  policy_ = store_->secrets();
  if (spool_) spool_->SavePolicy(targetKey_, *policy_);
  return true;
}

bool Recorder::DeliverLocked() {
  const auto countQueued = [this] {
    std::lock_guard lock(spoolMutex_);
    std::int64_t count = static_cast<std::int64_t>(unspooled_.size());
    if (spool_) {
      if (auto spooled = spool_->Count(targetKey_); spooled.ok()) count += spooled.value;
    }
    queued_ = count;
    return count;
  };
  if (!store_ && !OpenStore()) {
    countQueued();
    return false;
  }
  const auto failed = [&](std::string problem) {
    SetProblem(std::move(problem));
    store_.reset();  // the next attempt connects afresh
    countQueued();
    return false;
  };
  for (;;) {
    Answer<std::vector<SpooledEvent>> batch;
    {
      std::lock_guard lock(spoolMutex_);
      if (!spool_) break;
      batch = spool_->Oldest(targetKey_, kDeliveryBatch);
    }
    if (!batch.ok()) return failed(batch.error);
    if (batch.value.empty()) break;
    std::vector<Event> events;
    for (const auto& spooled : batch.value) {
      if (!spooled.event.id.empty()) events.push_back(spooled.event);
    }
    if (auto error = store_->Append(events); !error.empty()) return failed(error);
    std::string removed;
    {
      std::lock_guard lock(spoolMutex_);
      removed = spool_->Remove(targetKey_, batch.value);
    }
    // Left in the spool, they would go again: harmless, but not forever.
    if (!removed.empty()) return failed("spool: " + removed);
  }
  std::vector<Event> held;
  {
    std::lock_guard lock(spoolMutex_);
    held.assign(unspooled_.begin(), unspooled_.end());
  }
  if (!held.empty()) {
    if (auto error = store_->Append(held); !error.empty()) return failed(error);
    std::lock_guard lock(spoolMutex_);
    unspooled_.erase(unspooled_.begin(), unspooled_.begin() + static_cast<long>(held.size()));
  }
  SetProblem({});
  return countQueued() == 0;
}

void Recorder::SetProblem(std::string problem) {
  std::lock_guard lock(statusMutex_);
  problem_ = std::move(problem);
}

RecorderStatus Recorder::Status() const {
  std::lock_guard lock(statusMutex_);
  return {queued_.load(), problem_};
}

}  // namespace tarvo::history
