// Ctrl-C and Ctrl-Break reach a console program through a handler that the
// system calls on a thread of its own. The handler has no argument to carry
// the watch, so the one watch of the run is found through a pointer here.
#include <windows.h>

#include <atomic>
#include <csignal>

#include "cli/interrupt_watch.h"

namespace tarvo::cli {
namespace {

struct ConsoleWatch {
  explicit ConsoleWatch(std::function<void()> act) : onSignal(std::move(act)) {}

  std::function<void()> onSignal;
  std::atomic<int> signal{0};
  bool installed = false;
};

std::atomic<ConsoleWatch*> gActiveWatch{nullptr};

// Handled: the process goes on, the wait ends as cancelled. A closing
// console or a logoff is left to the system.
BOOL WINAPI OnConsoleControl(DWORD event) {
  ConsoleWatch* watch = gActiveWatch.load();
  if (!watch) return FALSE;
  int signo = 0;
  if (event == CTRL_C_EVENT) signo = SIGINT;
  if (event == CTRL_BREAK_EVENT) signo = SIGTERM;
  if (signo == 0) return FALSE;
  int expected = 0;
  watch->signal.compare_exchange_strong(expected, signo);
  watch->onSignal();
  return TRUE;
}

}  // namespace

struct InterruptWatch::Impl : ConsoleWatch {
  using ConsoleWatch::ConsoleWatch;
};

InterruptWatch::InterruptWatch(link::SerialChannel& channel)
    : InterruptWatch([&channel] { channel.RequestCancel(); }) {}

InterruptWatch::InterruptWatch(std::function<void()> onSignal)
    : impl_(std::make_unique<Impl>(std::move(onSignal))) {
  ConsoleWatch* none = nullptr;
  if (!gActiveWatch.compare_exchange_strong(none, impl_.get())) return;
  impl_->installed = ::SetConsoleCtrlHandler(OnConsoleControl, TRUE) != 0;
  if (!impl_->installed) gActiveWatch.store(nullptr);
}

InterruptWatch::~InterruptWatch() {
  if (!impl_->installed) return;
  ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  gActiveWatch.store(nullptr);
}

int InterruptWatch::signal() const {
  return impl_->signal.load();
}

}  // namespace tarvo::cli
