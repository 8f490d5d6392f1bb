// tarvoconfig-cli: the operations without the window, for scripts and checks.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string>
#include <vector>

#include "cli/ports_command.h"
#include "cli/run_command.h"

namespace {

// A standard descriptor that was closed at start would be the number the
// next open() returns: the serial port would become "standard output" and
// the log would go to the device. Each closed one is held by /dev/null
// instead; true when standard output was among them.
bool HoldClosedStandardDescriptors() {
  bool stdoutClosed = false;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == STDOUT_FILENO) stdoutClosed = true;
    const int held = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (held >= 0 && held != fd) ::close(held);
  }
  return stdoutClosed;
}

// Output that never arrived is an error. A run reports its own; an
// interrupted one keeps its signal's status.
int Finish(int status) {
  const bool written = static_cast<bool>(std::cout.flush());
  if (written || status == tarvo::cli::kUsageError || status > 128) return status;
  std::cerr << "tarvoconfig-cli: cannot write standard output\n";
  return tarvo::cli::kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  if (HoldClosedStandardDescriptors()) {
    std::cerr << "tarvoconfig-cli: standard output is closed\n";
    return tarvo::cli::kUsageError;
  }
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "run") {
    return Finish(tarvo::cli::RunCommand(std::span(args).subspan(1), std::cout, std::cerr));
  }
  if (!args.empty() && args[0] == "ports") {
    return Finish(tarvo::cli::PortsCommand(std::span(args).subspan(1), std::cout, std::cerr));
  }
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    tarvo::cli::PrintRunHelp(std::cout);
    return Finish(tarvo::cli::kAllSucceeded);
  }
  std::cerr << "tarvoconfig-cli: expected a command: run (see tarvoconfig-cli --help)\n";
  return tarvo::cli::kUsageError;
}
