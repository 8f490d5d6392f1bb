// Records events without ever holding up or failing a device operation: an
// event is first put in the local spool (one short local transaction) and a
// thread of the recorder's own carries it to the store, in order. While the
// store cannot be written, events wait in the spool and go when it answers
// again; the status says how many wait.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "history/event.h"
#include "history/spool.h"
#include "history/store.h"
#include "history/store_target.h"

namespace tarvo::history {

struct RecorderOptions {
  StoreTarget target{};
  std::filesystem::path spoolPath = DefaultSpoolPath();
  // Whether a store this recorder makes keeps secrets in clear.
  bool keepSecrets = false;
  // How long a store that failed is left before it is tried again.
  std::chrono::milliseconds retryAfter{5000};
  // Off: events go only when Deliver is called (tests and benchmarks).
  bool deliverInBackground = true;
};

struct RecorderStatus {
  std::int64_t queued = 0;  // events not yet in the store
  std::string problem;      // why the store could not be written; empty when it could

  // True when events wait because the store failed: the window and the
  // command line then say so.
  bool NotRecorded() const { return queued > 0 && !problem.empty(); }
  // "История: не записано, N в очереди"
  std::string WindowText() const;
  // "history not recorded, N queued: why"
  std::string CommandLineText() const;
};

class Recorder {
 public:
  explicit Recorder(RecorderOptions options);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Gives the event an id and a time when it has none, fingerprints its
  // secrets, and queues it. Never throws, never waits on the store.
  void Record(Event event) noexcept;
  // Carries what waits to the store now, on this thread; true when nothing
  // is left waiting.
  bool Deliver();
  RecorderStatus Status() const;
  const RecorderOptions& options() const { return options_; }

 private:
  void Run();
  bool DeliverLocked();
  bool OpenStore();
  void SetProblem(std::string problem);
  SecretPolicy PolicyForRecording();

  const RecorderOptions options_;
  const std::string targetKey_;

  std::mutex spoolMutex_;  // the spool's connection, and unspooled_
  std::unique_ptr<Spool> spool_;
  std::string spoolProblem_;
  std::optional<SecretPolicy> policy_;
  std::deque<Event> unspooled_;  // only when the spool itself cannot be written

  std::mutex deliveryMutex_;  // one delivery at a time; owns store_
  std::unique_ptr<Store> store_;

  mutable std::mutex statusMutex_;
  std::string problem_;
  std::atomic<std::int64_t> queued_{0};

  std::mutex wakeMutex_;
  std::condition_variable wake_;
  bool woken_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tarvo::history
