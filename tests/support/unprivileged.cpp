/*
 * Runs a function or a program in a forked child. When the test runs as root, the child first
 * switches to the nobody user, or to ids 65534 when no such user is found. The parent waits and
 * returns the child's exit code, or -1 when fork or waitpid fails or the child did not exit
 * normally.
 */
#include "support/unprivileged.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvo::test {
namespace {

// In the child, before the work: no way back to root.
bool DropPrivileges() {
  const auto user = UnprivilegedUserIfRoot();
  if (!user) return true;
  // Groups and the group id are set before the user id, because after setuid the process can no
  // longer change them.
  return ::setgroups(0, nullptr) == 0 && ::setgid(user->gid) == 0 && ::setuid(user->uid) == 0;
}

int WaitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    // Waits that were interrupted by a signal are retried.
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::optional<UnprivilegedUser> UnprivilegedUserIfRoot() {
  if (::geteuid() != 0) return std::nullopt;
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return UnprivilegedUser{65534, 65534};
  return UnprivilegedUser{nobody->pw_uid, nobody->pw_gid};
}

int RunUnprivileged(const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (!DropPrivileges()) ::_exit(125);
    ::_exit(work());
  }
  return WaitFor(child);
}

int RunProgramUnprivileged(const std::vector<std::string>& argv, const std::string& folder,
                           const std::string& log) {
  std::vector<char*> args;
  // The argument array is built before fork so the child only has to make system calls.
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // Exit code 126 means the log could not become stdout and stderr, 125 means dropping
    // privileges or changing into the folder failed, and 127 means execv failed.
    if (out < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) ::_exit(126);
    if (!DropPrivileges() || ::chdir(folder.c_str()) != 0) ::_exit(125);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  return WaitFor(child);
}

}  // namespace tarvo::test
