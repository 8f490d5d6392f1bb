// Writing a planned profile into a connected device: the settings held in
// part completed from the device, each setting checked as its write would
// send it, the writes in the bulk order, then every written setting read
// back into a form of its own and compared. The command line's `write` and
// the station share it; what is said along the way goes to the session, in
// the command line's words.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "profile/write_plan.h"
#include "protocol/aux_device_cache.h"
#include "protocol/bulk_sequences.h"
#include "protocol/memory_form.h"
#include "protocol/outcome.h"

namespace tarvo::profile {

// The connected device, as a write sees it.
class WriteSession {
 public:
  virtual ~WriteSession() = default;
  virtual protocol::Outcome Run(const protocol::OperationCall& call, protocol::MemoryForm& form,
                                protocol::AuxDeviceCache& auxDevices) = 0;
  // True once the write must end after the operation that runs now.
  virtual bool Stopped() const = 0;
  // A line for the person: "did not take: KEY: ...".
  virtual void Say(std::string_view line) = 0;
  // The writes and reads are counted only once the device has answered.
  virtual void AddSteps(std::size_t) {}
};

// Runs the reads into `form`; a paired device not in use is shown as well.
Outcomes ReadInto(WriteSession& session, const std::vector<protocol::OperationCall>& calls,
                  protocol::MemoryForm& form);

// What went wrong first, in a few words for a verdict ("SetApn did not take").
struct WriteProblem {
  std::string text;
};

struct ProfileWrite {
  protocol::MemoryForm form;  // the device's values for the partial settings, then the profile's
  Outcomes completed;         // the reads that completed them
  std::vector<HeldSetting*> toWrite;
  std::vector<const HeldSetting*> written;
  std::vector<std::pair<const HeldSetting*, protocol::Outcome>> unanswered;
  Outcomes sets;
  protocol::MemoryForm device;  // read back after the writes
  Outcomes verified;
  // The profile does not fit the device's settings: nothing was written.
  bool refused = false;
  bool failed = false;
  std::vector<WriteProblem> problems;  // in the order they were met

  std::vector<const ProfileSetting*> Meant() const;
};

// Called with the completing reads once they are done, before any write.
using CompletedNotice = std::function<void(const protocol::Form&, const Outcomes&)>;

// Completes, checks, writes and reads back into `write`. A refused profile
// sends no Set (write.refused, nothing read back).
void WriteAndReadBack(ProfilePlan& plan, WriteSession& session, ProfileWrite& write,
                      const CompletedNotice& completed = {});

// Compares what was read back with what was meant, saying each setting that
// did not take or could not be verified, and the closing count. True when
// every setting was written and read back the same.
bool JudgeReadBack(ProfileWrite& write, WriteSession& session);

}  // namespace tarvo::profile
