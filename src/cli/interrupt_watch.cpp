#include "cli/interrupt_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace tarvo::cli {
namespace {

sigset_t InterruptSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

InterruptWatch::InterruptWatch(link::SerialChannel& channel) : channel_(channel) {
  const sigset_t set = InterruptSignals();
  if (::pthread_sigmask(SIG_BLOCK, &set, &previousMask_) != 0) return;
  signals_ = sys::UniqueFd(::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK));
  stop_ = sys::UniqueFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!signals_.valid() || !stop_.valid()) {
    ::pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    signals_.reset();
    return;
  }
  thread_ = std::thread([this] { Watch(); });
}

InterruptWatch::~InterruptWatch() {
  if (!thread_.joinable()) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(stop_.get(), &one, sizeof one);
  thread_.join();
  // A signal that came after the watch ended but before the mask is restored
  // would otherwise strike after the run has already cleaned up; count it.
  signalfd_siginfo info{};
  while (::read(signals_.get(), &info, sizeof info) == sizeof info) {
    int expected = 0;
    signal_.compare_exchange_strong(expected, static_cast<int>(info.ssi_signo));
  }
  ::pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

void InterruptWatch::Watch() {
  for (;;) {
    pollfd fds[2] = {{signals_.get(), POLLIN, 0}, {stop_.get(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    signalfd_siginfo info{};
    if (::read(signals_.get(), &info, sizeof info) != sizeof info) continue;
    // The first signal decides the exit status; every one cancels.
    int expected = 0;
    signal_.compare_exchange_strong(expected, static_cast<int>(info.ssi_signo));
    channel_.RequestCancel();
  }
}

}  // namespace tarvo::cli
