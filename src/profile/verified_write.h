// Writing settings and making sure they took: each Set in the order given,
// then one read of every setting whose Set was acknowledged (or whose answer
// was lost, as the device may have stored it all the same) into a form of its
// own, and what was sent compared with what the device shows now.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "profile/write_plan.h"
#include "protocol/memory_form.h"

namespace tarvo::profile {

// A Set that went out and got no answer that could be read: the device may
// have stored the value or not. Any other failure is the device's refusal,
// or a value that was never sent.
bool AnswerUnseen(protocol::Outcome outcome);

enum class Verdict {
  kTook,            // acknowledged, and read back the same
  kDidNotTake,      // read back otherwise (notTaken says how)
  kFailed,          // the Set failed, nothing was stored
  kNotVerified,     // its read-back failed
  kTookUnanswered,  // its acknowledgement was lost, yet it reads back the same
  kNotRun,          // the pass was stopped before its turn
};

struct SettingWritten {
  const HeldSetting* held = nullptr;
  protocol::Outcome set = protocol::Outcome::kNone;
  Verdict verdict = Verdict::kNotRun;
  // "KEY: DEVICE VALUE → WRITTEN VALUE" for each value that did not take.
  std::vector<std::string> notTaken;

  bool took() const { return verdict == Verdict::kTook || verdict == Verdict::kTookUnanswered; }
};

struct WriteReport {
  std::vector<SettingWritten> settings;  // in the order written
  Outcomes sets;
  Outcomes verified;
};

// How the caller runs the operations of a write.
struct WriteHooks {
  // Runs one operation against a form; the caller's link, log and caches.
  std::function<protocol::Outcome(const protocol::OperationCall&, protocol::Form&)> run;
  // Asked before each operation; once it says yes nothing more is sent.
  std::function<bool()> stopped = [] { return false; };
  // Told how many reads the read-back takes, before the first.
  std::function<void(std::size_t)> readsAhead = {};
  // Completes the device's form once the reads have run (a paired device
  // not in use, say).
  std::function<void()> readsDone = {};
};

// Writes `toWrite` (checked, so that each knows what its write sends) from
// `form`, and reads them back into `device`.
WriteReport WriteAndReadBack(const std::vector<const HeldSetting*>& toWrite, protocol::Form& form,
                             protocol::MemoryForm& device, const WriteHooks& hooks);

}  // namespace tarvo::profile
