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
#include "profile/write_plan.h"
#include "protocol/memory_form.h"

namespace tarvo::cli {

using profile::kMaxProfileBytes;

// Reads and checks a profile file; nullopt after naming every problem.
std::optional<profile::LoadedProfile> LoadProfile(const std::string& path, std::ostream& err);

// Loads the profile and plans its write; nullopt after naming every problem.
std::optional<profile::ProfilePlan> PlanProfile(const std::string& path, std::ostream& err);

// Runs the reads into `form`; a paired device not in use is shown as well.
profile::Outcomes ReadInto(DeviceSession& session,
                           const std::vector<protocol::OperationCall>& calls,
                           protocol::MemoryForm& form);

}  // namespace tarvo::cli
