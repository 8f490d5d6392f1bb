// Runs work as an ordinary user when the tests run as root (as CI does):
// PostgreSQL refuses to run as root, and root ignores file permissions.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::test {

struct UnprivilegedUser {
  uid_t uid;
  gid_t gid;
};

// "nobody" when the process is root, nullopt when it is not (the work then
// runs as the current user).
std::optional<UnprivilegedUser> UnprivilegedUserIfRoot();

// `work` in a child process as that user; its return value is the exit
// status, or -1 when the child could not be made.
int RunUnprivileged(const std::function<int()>& work);

// A program and its arguments, as that user, in `folder`, its output to
// `log`. The exit status, or -1.
int RunProgramUnprivileged(const std::vector<std::string>& argv, const std::string& folder,
                           const std::string& log);

}  // namespace tarvo::test
