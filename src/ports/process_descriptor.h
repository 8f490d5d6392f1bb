// A descriptor for a running process that becomes readable when the process
// ends (Linux 5.3 on). Called through syscall(): the C library's own wrapper
// is not declared for C++ in every release we build on.
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace tarvo::ports {

// -1 with errno set when it cannot be had (ESRCH: no such process).
inline int OpenProcessDescriptor(pid_t pid) {
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0u));
}

}  // namespace tarvo::ports
