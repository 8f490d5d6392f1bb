// SIGINT and SIGTERM are blocked and read from a signalfd on a thread of the
// watch's own, which cancels the channel's wait; no signal handler runs.
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <thread>

#include "cli/interrupt_watch.h"
#include "sys/unique_fd.h"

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

struct InterruptWatch::Impl {
  explicit Impl(std::function<void()> act) : onSignal(std::move(act)) {}

  // The first signal decides the exit status; every one cancels.
  void Note(int signo) {
    int expected = 0;
    signal.compare_exchange_strong(expected, signo);
  }

  void Watch() {
    for (;;) {
      pollfd fds[2] = {{signals.get(), POLLIN, 0}, {stop.get(), POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents != 0) return;
      signalfd_siginfo info{};
      if (::read(signals.get(), &info, sizeof info) != sizeof info) continue;
      Note(static_cast<int>(info.ssi_signo));
      onSignal();
    }
  }

  std::function<void()> onSignal;
  sigset_t previousMask{};
  sys::UniqueFd signals;
  sys::UniqueFd stop;
  std::atomic<int> signal{0};
  std::thread thread;
};

// Blocks the signals in the calling thread (and the threads it starts later)
// before the watching thread starts, which inherits the mask.
InterruptWatch::InterruptWatch(link::SerialChannel& channel)
    : InterruptWatch([&channel] { channel.RequestCancel(); }) {}

InterruptWatch::InterruptWatch(std::function<void()> onSignal)
    : impl_(std::make_unique<Impl>(std::move(onSignal))) {
  Impl& w = *impl_;
  const sigset_t set = InterruptSignals();
  if (::pthread_sigmask(SIG_BLOCK, &set, &w.previousMask) != 0) return;
  w.signals = sys::UniqueFd(::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK));
  w.stop = sys::UniqueFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!w.signals.valid() || !w.stop.valid()) {
    ::pthread_sigmask(SIG_SETMASK, &w.previousMask, nullptr);
    w.signals.reset();
    return;
  }
  w.thread = std::thread([&w] { w.Watch(); });
}

InterruptWatch::~InterruptWatch() {
  Impl& w = *impl_;
  if (!w.thread.joinable()) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(w.stop.get(), &one, sizeof one);
  w.thread.join();
  // A signal that came after the watch ended but before the mask is restored
  // would otherwise strike after the run has cleaned up; it is counted.
  signalfd_siginfo info{};
  while (::read(w.signals.get(), &info, sizeof info) == sizeof info) {
    w.Note(static_cast<int>(info.ssi_signo));
  }
  ::pthread_sigmask(SIG_SETMASK, &w.previousMask, nullptr);
}

int InterruptWatch::signal() const {
  return impl_->signal.load();
}

}  // namespace tarvo::cli
