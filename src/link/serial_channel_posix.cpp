// The serial channel on Linux and other POSIX systems: a tty in raw mode,
// waited on with poll() beside an eventfd that carries the cancel.
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>

#include "link/serial_channel.h"
#include "sys/unique_fd.h"

namespace tarvo::link {
namespace {

using Clock = std::chrono::steady_clock;

// A write that cannot proceed for this long is a dead port, not a slow one:
// the window must not freeze on it.
constexpr std::uint32_t kWriteStallMs = 2000;
// Each restart begins at the first byte; a port that keeps taking part of a
// frame is given up on rather than looped on forever.
constexpr int kMaxWriteAttempts = 8;
// Room for the longest frame twice over, noise before it included.
constexpr std::size_t kReadAhead = 256;
// RequestCancel sets the flag from signal handlers too.
static_assert(std::atomic<bool>::is_always_lock_free);

bool MakeRaw(int fd) {
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return false;
  const speed_t in = ::cfgetispeed(&tio);
  const speed_t out = ::cfgetospeed(&tio);
  ::cfmakeraw(&tio);
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  // poll() does the waiting; read() takes whatever has arrived.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  ::cfsetispeed(&tio, in);
  ::cfsetospeed(&tio, out);
  return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

// USB serial drivers otherwise hold received bytes for up to 16 ms before
// passing them on, and a reply pays that on every read. A port without the
// mode (a pseudo-terminal) refuses, and that is fine.
void AskForLowLatency(int fd) {
  serial_struct serial{};
  if (::ioctl(fd, TIOCGSERIAL, &serial) != 0) return;
  if ((serial.flags & ASYNC_LOW_LATENCY) != 0) return;
  serial.flags |= ASYNC_LOW_LATENCY;
  (void)::ioctl(fd, TIOCSSERIAL, &serial);
}

int RemainingMs(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

enum class Wait { kReady, kTimeout, kCancelled, kFailed };

// Waits until `fd` reports `events` (or trouble: its revents say which), the
// deadline passes, or a cancel is pending. A pending cancel wins over
// readiness, so a cancelled channel does nothing more.
Wait WaitFor(int fd, short events, int cancelFd, Clock::time_point deadline, short& revents) {
  for (;;) {
    pollfd fds[2] = {{fd, events, 0}, {cancelFd, POLLIN, 0}};
    const int ready = ::poll(fds, cancelFd >= 0 ? 2 : 1, RemainingMs(deadline));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return Wait::kFailed;
    }
    if (ready == 0) return Wait::kTimeout;
    if (fds[1].revents != 0) return Wait::kCancelled;
    revents = fds[0].revents;
    return Wait::kReady;
  }
}

}  // namespace

struct SerialChannel::Impl {
  sys::UniqueFd fd;
  // Readable while a cancel is pending; lives as long as the channel, port
  // or not, so a cancel that comes between two ports is not lost. It wakes
  // a wait; `cancelPending` says so without a system call.
  sys::UniqueFd cancel{::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
  std::atomic<bool> cancelPending{false};
  // What one read() brought beyond the byte it was made for, handed out
  // first as the port's own buffer would hand it out: a reply that has
  // arrived costs one wait and one read, not two system calls a byte.
  std::array<std::uint8_t, kReadAhead> readAhead{};
  std::size_t readAheadNext = 0;
  std::size_t readAheadEnd = 0;
};

SerialChannel::SerialChannel() : impl_(std::make_unique<Impl>()) {}

SerialChannel::~SerialChannel() {
  (void)ClosePort();
}

bool SerialChannel::IsOpen() const {
  return impl_->fd.valid();
}

sys::Result<void, SystemError> SerialChannel::OpenPort(const std::string& path) {
  (void)ClosePort();
  sys::UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return SystemError{errno};
  // flock keeps out other programs that honour it; TIOCEXCL keeps out every
  // other open() of the tty, except root's. Root gets past TIOCEXCL and stops
  // at the lock: both mean the port is held, and say so alike (EBUSY).
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    return SystemError{errno == EWOULDBLOCK ? EBUSY : errno};
  }
  if (::ioctl(fd.get(), TIOCEXCL) != 0 || !MakeRaw(fd.get())) {
    const int error = errno;
    // The exclusive flag belongs to the tty, not to this descriptor: leave
    // none behind on a port we do not keep.
    (void)::ioctl(fd.get(), TIOCNXCL);
    return SystemError{error};
  }
  AskForLowLatency(fd.get());
  int dtr = TIOCM_DTR;
  (void)::ioctl(fd.get(), TIOCMBIS, &dtr);  // a pseudo-terminal has no DTR
  impl_->fd = std::move(fd);
  return {};
}

sys::Result<void, SystemError> SerialChannel::ClosePort() {
  if (!impl_->fd.valid()) return {};
  // Bytes read ahead go with the port, as its own buffer does.
  impl_->readAheadNext = impl_->readAheadEnd = 0;
  int dtr = TIOCM_DTR;
  (void)::ioctl(impl_->fd.get(), TIOCMBIC, &dtr);
  (void)::ioctl(impl_->fd.get(), TIOCNXCL);
  if (impl_->fd.reset() != 0) return SystemError{errno};
  return {};
}

Result<void> SerialChannel::WriteFrame(std::span<const std::uint8_t> frame) {
  if (!impl_->fd.valid()) return LinkError::kPortGone;
  if (impl_->cancelPending.load()) return LinkError::kCancelled;
  if (frame.empty()) return LinkError::kWriteFailed;
  for (int attempt = 0; attempt < kMaxWriteAttempts; ++attempt) {
    short revents = 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWriteStallMs);
    switch (WaitFor(impl_->fd.get(), POLLOUT, impl_->cancel.get(), deadline, revents)) {
      case Wait::kReady:
        break;
      case Wait::kCancelled:
        return LinkError::kCancelled;
      case Wait::kTimeout:
      case Wait::kFailed:
        return LinkError::kWriteFailed;
    }
    if ((revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return LinkError::kPortGone;
    const ssize_t written = ::write(impl_->fd.get(), frame.data(), frame.size());
    if (written == static_cast<ssize_t>(frame.size())) return {};
    if (written < 0 && errno == EIO) return LinkError::kPortGone;
    if (written < 0 && errno != EAGAIN && errno != EINTR) return LinkError::kWriteFailed;
  }
  return LinkError::kWriteFailed;
}

Result<std::uint8_t> SerialChannel::ReadByte(std::uint32_t timeoutMs) {
  if (!impl_->fd.valid()) return LinkError::kPortGone;
  if (impl_->cancelPending.load()) return LinkError::kCancelled;
  if (impl_->readAheadNext < impl_->readAheadEnd) return impl_->readAhead[impl_->readAheadNext++];
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    short revents = 0;
    switch (WaitFor(impl_->fd.get(), POLLIN, impl_->cancel.get(), deadline, revents)) {
      case Wait::kReady:
        break;
      case Wait::kTimeout:
        return LinkError::kTimeout;
      case Wait::kCancelled:
        return LinkError::kCancelled;
      case Wait::kFailed:
        return LinkError::kPortGone;
    }
    // Bytes still buffered are read before a hang-up is believed.
    if ((revents & POLLIN) == 0) return LinkError::kPortGone;
    const ssize_t n = ::read(impl_->fd.get(), impl_->readAhead.data(), impl_->readAhead.size());
    if (n > 0) {
      impl_->readAheadNext = 1;
      impl_->readAheadEnd = static_cast<std::size_t>(n);
      return impl_->readAhead[0];
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (RemainingMs(deadline) == 0) return LinkError::kTimeout;
      continue;
    }
    return LinkError::kPortGone;  // read() == 0 or EIO: the device is gone
  }
}

void SerialChannel::RequestCancel() {
  // Runs in signal handlers too: nothing but a lock-free store and write(),
  // and errno kept for the code the signal interrupted.
  const int savedErrno = errno;
  impl_->cancelPending.store(true);
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(impl_->cancel.get(), &one, sizeof one);
  errno = savedErrno;
}

void SerialChannel::ClearCancel() {
  impl_->cancelPending.store(false);
  std::uint64_t pending = 0;
  [[maybe_unused]] const ssize_t n = ::read(impl_->cancel.get(), &pending, sizeof pending);
}

bool SerialChannel::CancelRequested() const {
  return impl_->cancelPending.load();
}

}  // namespace tarvo::link
