#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "cli/standard_streams.h"

namespace tarvo::cli {

// A standard descriptor that was closed at start would be the number the
// next open() returns: the serial port would become "standard output" and
// the log would go to the device. Each closed one is held by /dev/null
// instead.
bool PrepareStandardStreams() {
  bool stdoutClosed = false;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == STDOUT_FILENO) stdoutClosed = true;
    const int held = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (held >= 0 && held != fd) ::close(held);
  }
  return !stdoutClosed;
}

bool StandardErrorIsTerminal() {
  return ::isatty(STDERR_FILENO) == 1;
}

}  // namespace tarvo::cli
