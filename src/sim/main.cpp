// tarvo-sim: the simulated device as a program of its own, for demos, manual
// runs of the window or the command-line tool, and soak runs.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "sim/command_line.h"
#include "sim/simulator.h"
#include "sys/unique_fd.h"

int main(int argc, char** argv) {
  using namespace tarvo::sim;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  auto parsed = ParseCommandLine(args);
  if (!parsed) {
    std::fprintf(stderr, "tarvo-sim: %s (see --help)\n", parsed.error().c_str());
    return 2;
  }
  CommandLine& commandLine = *parsed;
  if (commandLine.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }

  // Blocked before the device thread starts, so that it inherits the mask and
  // the signals arrive only through the signal descriptor: an interrupted
  // run still removes its port entry and leaves a whole state file.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
  tarvo::sys::UniqueFd signals(::signalfd(-1, &stopSignals, SFD_CLOEXEC));
  if (!signals.valid()) {
    std::perror("tarvo-sim: signalfd");
    return 1;
  }

  std::string error;
  auto sim = Simulator::Start(std::move(commandLine.options), error);
  if (!sim) {
    std::fprintf(stderr, "tarvo-sim: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", sim->portPath().c_str());
  std::fflush(stdout);

  std::array<pollfd, 2> fds{{{signals.get(), POLLIN, 0}, {sim->doneFd(), POLLIN, 0}}};
  while (::poll(fds.data(), fds.size(), -1) <= 0) {
  }
  sim->Stop();
  switch (sim->end()) {
    case DeviceEnd::kStopped:
      return 0;
    case DeviceEnd::kUnplugged:
      std::fprintf(stderr, "tarvo-sim: unplugged\n");
      return 3;
    case DeviceEnd::kPortFailed:
      std::fprintf(stderr, "tarvo-sim: the port failed\n");
      return 1;
  }
  return 1;
}
