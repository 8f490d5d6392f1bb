// A profile as a file on disk: read whole within a size bound, and the text a
// profile is written as. The command line and the window read and write
// through these, so that a file either of them writes is the same byte for
// byte and either of them can open it.
#pragma once

#include <cstddef>
#include <string>

#include "profile/profile_keys.h"
#include "profile/profile_reading.h"
#include "sys/result.h"

namespace tarvo::profile {

// The largest profile read: a whole device's settings take a few KiB.
inline constexpr std::size_t kMaxProfileBytes = 1024 * 1024;

// The whole text of the file at `path`, or why it cannot be a profile (not a
// regular file, cannot be read, larger than any profile) in words that name
// the file.
sys::Result<std::string, std::string> ReadProfileFile(const std::string& path);

// Reads and checks the file: its problems, if any, are in the result.
LoadedProfile LoadProfileFile(const std::string& path);

// A profile as it is written to a file: two spaces a level, a line end last.
std::string ProfileText(const Json& profile);

// "KEY: REASON", or the reason alone for the file as a whole.
std::string ProblemText(const ProfileProblem& problem);

}  // namespace tarvo::profile
