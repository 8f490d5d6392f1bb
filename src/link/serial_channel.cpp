#include "link/serial_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace tarvo::link {
namespace {

// A write that cannot proceed for this long is a dead port, not a slow one:
// the window must not freeze on it.
constexpr int kWriteStallMs = 2000;
// Each restart begins at the first byte; a port that keeps taking part of a
// frame is given up on rather than looped on forever.
constexpr int kMaxWriteAttempts = 8;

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

int RemainingMs(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

bool SerialChannel::OpenPort(const std::string& path) {
  ClosePort();
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) {
    lastError_ = errno;
    return false;
  }
  // flock keeps out other programs that honour it; TIOCEXCL keeps out every
  // other open() of the tty, except root's.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd.get(), TIOCEXCL) != 0 ||
      !MakeRaw(fd.get())) {
    lastError_ = errno;
    return false;
  }
  int dtr = TIOCM_DTR;
  (void)::ioctl(fd.get(), TIOCMBIS, &dtr);  // a pseudo-terminal has no DTR
  fd_ = std::move(fd);
  return true;
}

bool SerialChannel::ClosePort() {
  if (!fd_.valid()) return true;
  int dtr = TIOCM_DTR;
  (void)::ioctl(fd_.get(), TIOCMBIC, &dtr);
  (void)::ioctl(fd_.get(), TIOCNXCL);
  if (fd_.reset() != 0) {
    lastError_ = errno;
    return false;
  }
  return true;
}

bool SerialChannel::WriteFrame(std::span<const std::uint8_t> frame) {
  if (!fd_.valid() || frame.empty()) return false;
  for (int attempt = 0; attempt < kMaxWriteAttempts; ++attempt) {
    pollfd p{fd_.get(), POLLOUT, 0};
    const int ready = ::poll(&p, 1, kWriteStallMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return false;
    const ssize_t written = ::write(fd_.get(), frame.data(), frame.size());
    if (written == static_cast<ssize_t>(frame.size())) return true;
    if (written < 0 && errno != EAGAIN && errno != EINTR) return false;
  }
  return false;
}

ReadResult SerialChannel::ReadByte(std::uint32_t timeoutMs) {
  if (!fd_.valid()) return {};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    pollfd p{fd_.get(), POLLIN, 0};
    const int ready = ::poll(&p, 1, RemainingMs(deadline));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return {};
    }
    if (ready == 0) return {ReadResult::Status::kTimeout, 0};
    // Bytes still buffered are read before a hang-up is believed.
    if ((p.revents & POLLIN) == 0) return {};
    std::uint8_t byte = 0;
    const ssize_t n = ::read(fd_.get(), &byte, 1);
    if (n == 1) return {ReadResult::Status::kByte, byte};
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (RemainingMs(deadline) == 0) return {ReadResult::Status::kTimeout, 0};
      continue;
    }
    return {};  // read() == 0 or EIO: the device is gone
  }
}

}  // namespace tarvo::link
