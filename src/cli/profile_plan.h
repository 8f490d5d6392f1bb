// The profile commands' side of a profile: the file read and checked, its
// problems named on the error stream, and the reads run on the device.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/device_session.h"
#include "profile/profile_file.h"
#include "profile/profile_reading.h"
#include "profile/profile_write.h"
#include "profile/write_plan.h"
#include "protocol/memory_form.h"

namespace tarvo::cli {

using profile::kMaxProfileBytes;

// Reads and checks a profile file; nullopt after naming every problem.
std::optional<profile::LoadedProfile> LoadProfile(const std::string& path, std::ostream& err);

// Loads the profile and plans its write; nullopt after naming every problem.
std::optional<profile::ProfilePlan> PlanProfile(const std::string& path, std::ostream& err);

// The session as a profile write runs on it.
class SessionWrite : public profile::WriteSession {
 public:
  explicit SessionWrite(DeviceSession& session) : session_(session) {}
  protocol::Outcome Run(const protocol::OperationCall& call, protocol::MemoryForm& form,
                        protocol::AuxDeviceCache& auxDevices) override {
    return session_.Run(call, form, auxDevices);
  }
  bool Stopped() const override { return session_.interrupted() != 0; }
  void Say(std::string_view line) override { session_.Say(line); }
  void AddSteps(std::size_t steps) override { session_.AddSteps(steps); }

 private:
  DeviceSession& session_;
};

// Runs the reads into `form`; a paired device not in use is shown as well.
profile::Outcomes ReadInto(DeviceSession& session,
                           const std::vector<protocol::OperationCall>& calls,
                           protocol::MemoryForm& form);

}  // namespace tarvo::cli
