// The serial channel on Windows: a COM port opened for overlapped I/O, so
// that every wait is bounded and can be ended by the cancel event.
#include <windows.h>

#include <optional>
#include <string>

#include "link/serial_channel.h"
#include "sys/windows_text.h"

namespace tarvo::link {
namespace {

// A write that cannot proceed for this long is a dead port, not a slow one:
// the window must not freeze on it.
constexpr DWORD kWriteStallMs = 2000;
// Each restart begins at the first byte; a port that keeps taking part of a
// frame is given up on rather than looped on forever.
constexpr int kMaxWriteAttempts = 8;

// Raw 8-bit bytes, one stop bit, no parity, no flow control of any kind, at
// the speed the port already has. A NUL byte is the frame delimiter, so the
// driver must never drop it; a line error must not stop the port until
// someone clears it.
bool MakeRaw(HANDLE port) {
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!::GetCommState(port, &dcb)) return false;
  dcb.fBinary = TRUE;
  dcb.fParity = FALSE;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fOutxCtsFlow = FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  dcb.fErrorChar = FALSE;
  dcb.fNull = FALSE;
  dcb.fAbortOnError = FALSE;
  // The lines are driven by hand below (EscapeCommFunction), as on close.
  dcb.fDtrControl = DTR_CONTROL_DISABLE;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  return ::SetCommState(port, &dcb) != 0;
}

// A read waits for its one byte with no limit of the driver's own: the wait
// for the read's event bounds it (and the cancel event can end it), so a read
// returns as soon as a byte arrives or when its wait runs out, exactly as the
// poll() of the POSIX channel. Whatever time-outs another program left on the
// port (a read that returns at once with nothing would make us spin) are
// replaced. A write the driver cannot finish ends after the stall limit.
bool SetTimeouts(HANDLE port) {
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = 0;
  timeouts.ReadTotalTimeoutMultiplier = 0;
  timeouts.ReadTotalTimeoutConstant = 0;
  timeouts.WriteTotalTimeoutMultiplier = 0;
  timeouts.WriteTotalTimeoutConstant = kWriteStallMs;
  return ::SetCommTimeouts(port, &timeouts) != 0;
}

HANDLE NewManualResetEvent() {
  return ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

// How a finished read or write failed: the errors a pulled USB adapter or a
// closed far end give are "port gone"; the caller's own limit is not here.
bool MeansPortGone(DWORD error) {
  switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_ACCESS_DENIED:
    case ERROR_BAD_COMMAND:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_GEN_FAILURE:
    case ERROR_INVALID_HANDLE:
    case ERROR_NOT_READY:
    case ERROR_FILE_NOT_FOUND:
      return true;
    default:
      return false;
  }
}

}  // namespace

struct SerialChannel::Impl {
  HANDLE port = INVALID_HANDLE_VALUE;
  // Manual-reset events of the read's and the write's overlapped records.
  HANDLE readDone = NewManualResetEvent();
  HANDLE writeDone = NewManualResetEvent();
  // Signalled while a cancel is pending; lives as long as the channel, port
  // or not, so a cancel that comes between two ports is not lost.
  HANDLE cancel = NewManualResetEvent();
  // A byte that a read took after all while it was being cancelled: it is the
  // next byte the channel hands out.
  std::optional<std::uint8_t> held;

  ~Impl() {
    for (HANDLE event : {readDone, writeDone, cancel}) {
      if (event) ::CloseHandle(event);
    }
  }

  enum class Wait { kDone, kTimeout, kCancelled, kFailed };

  // Waits for `done` (an operation's event) up to timeoutMs, or for a cancel.
  // A pending cancel wins over completion, so a cancelled channel does nothing
  // more.
  Wait WaitFor(HANDLE done, DWORD timeoutMs) const {
    const HANDLE events[2] = {cancel, done};
    switch (::WaitForMultipleObjects(2, events, FALSE, timeoutMs)) {
      case WAIT_OBJECT_0:
        return Wait::kCancelled;
      case WAIT_OBJECT_0 + 1:
        return Wait::kDone;
      case WAIT_TIMEOUT:
        return Wait::kTimeout;
      default:
        return Wait::kFailed;
    }
  }

  // Gives up an operation still pending and waits until the driver has let
  // go of its record and buffer. True when it finished after all (it may
  // have moved its byte just before the cancel took hold); `count` says how
  // many bytes it moved.
  bool Abandon(OVERLAPPED& record, DWORD& count) const {
    ::CancelIoEx(port, &record);
    return ::GetOverlappedResult(port, &record, &count, TRUE) != 0;
  }
};

SerialChannel::SerialChannel() : impl_(std::make_unique<Impl>()) {}

SerialChannel::~SerialChannel() {
  (void)ClosePort();
}

bool SerialChannel::IsOpen() const {
  return impl_->port != INVALID_HANDLE_VALUE;
}

sys::Result<void, SystemError> SerialChannel::OpenPort(const std::string& path) {
  (void)ClosePort();
  if (!impl_->readDone || !impl_->writeDone || !impl_->cancel) {
    return SystemError{ERROR_NOT_ENOUGH_MEMORY};
  }
  const std::wstring widePath = sys::WideText(path);
  // Share mode 0: no other program may open the port while we hold it.
  HANDLE port = ::CreateFileW(widePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (port == INVALID_HANDLE_VALUE) return SystemError{static_cast<int>(::GetLastError())};
  if (!MakeRaw(port) || !SetTimeouts(port)) {
    const DWORD error = ::GetLastError();
    ::CloseHandle(port);
    return SystemError{static_cast<int>(error)};
  }
  // A port without modem lines (a virtual one) refuses, and that is fine.
  (void)::EscapeCommFunction(port, SETDTR);
  impl_->port = port;
  impl_->held.reset();
  return {};
}

sys::Result<void, SystemError> SerialChannel::ClosePort() {
  if (impl_->port == INVALID_HANDLE_VALUE) return {};
  (void)::EscapeCommFunction(impl_->port, CLRDTR);
  const HANDLE port = impl_->port;
  // The handle is given up whatever CloseHandle says: a handle whose close
  // failed cannot be used again, so the port never counts as open afterwards.
  impl_->port = INVALID_HANDLE_VALUE;
  impl_->held.reset();
  if (!::CloseHandle(port)) return SystemError{static_cast<int>(::GetLastError())};
  return {};
}

Result<void> SerialChannel::WriteFrame(std::span<const std::uint8_t> frame) {
  if (!IsOpen()) return LinkError::kPortGone;
  if (frame.empty()) return LinkError::kWriteFailed;
  const HANDLE port = impl_->port;
  for (int attempt = 0; attempt < kMaxWriteAttempts; ++attempt) {
    if (CancelRequested()) return LinkError::kCancelled;
    OVERLAPPED record{};
    record.hEvent = impl_->writeDone;
    DWORD written = 0;
    const auto size = static_cast<DWORD>(frame.size());
    if (!::WriteFile(port, frame.data(), size, &written, &record)) {
      const DWORD error = ::GetLastError();
      if (error != ERROR_IO_PENDING) {
        return MeansPortGone(error) ? LinkError::kPortGone : LinkError::kWriteFailed;
      }
      switch (impl_->WaitFor(impl_->writeDone, kWriteStallMs)) {
        case Impl::Wait::kDone:
          if (!::GetOverlappedResult(port, &record, &written, FALSE)) {
            const DWORD failed = ::GetLastError();
            return MeansPortGone(failed) ? LinkError::kPortGone : LinkError::kWriteFailed;
          }
          break;
        case Impl::Wait::kCancelled:
          impl_->Abandon(record, written);
          return LinkError::kCancelled;
        case Impl::Wait::kTimeout:
        case Impl::Wait::kFailed:
          impl_->Abandon(record, written);
          return LinkError::kWriteFailed;
      }
    }
    if (written == size) return {};
  }
  return LinkError::kWriteFailed;
}

Result<std::uint8_t> SerialChannel::ReadByte(std::uint32_t timeoutMs) {
  if (!IsOpen()) return LinkError::kPortGone;
  if (CancelRequested()) return LinkError::kCancelled;
  if (impl_->held) {
    const std::uint8_t byte = *impl_->held;
    impl_->held.reset();
    return byte;
  }
  const HANDLE port = impl_->port;
  // A wait of INFINITE must not come from a caller's large number.
  const DWORD waitMs = timeoutMs >= INFINITE ? INFINITE - 1 : timeoutMs;
  std::uint8_t byte = 0;
  OVERLAPPED record{};
  record.hEvent = impl_->readDone;
  DWORD count = 0;
  if (!::ReadFile(port, &byte, 1, &count, &record)) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_IO_PENDING) return LinkError::kPortGone;
    switch (impl_->WaitFor(impl_->readDone, waitMs)) {
      case Impl::Wait::kDone:
        if (!::GetOverlappedResult(port, &record, &count, FALSE)) return LinkError::kPortGone;
        break;
      case Impl::Wait::kTimeout:
        // A byte that came as the wait ran out is still a byte in time.
        if (impl_->Abandon(record, count) && count == 1) return byte;
        return LinkError::kTimeout;
      case Impl::Wait::kCancelled:
        if (impl_->Abandon(record, count) && count == 1) impl_->held = byte;
        return LinkError::kCancelled;
      case Impl::Wait::kFailed:
        impl_->Abandon(record, count);
        return LinkError::kPortGone;
    }
  }
  // A read that completes without a byte is no byte: the driver's own time
  // limit (someone else's settings) ran out first.
  if (count != 1) return LinkError::kTimeout;
  return byte;
}

void SerialChannel::RequestCancel() {
  // Runs from another thread or a console control handler: one SetEvent, and
  // the error code kept for the code it interrupted.
  const DWORD savedError = ::GetLastError();
  ::SetEvent(impl_->cancel);
  ::SetLastError(savedError);
}

void SerialChannel::ClearCancel() {
  ::ResetEvent(impl_->cancel);
}

bool SerialChannel::CancelRequested() const {
  return ::WaitForSingleObject(impl_->cancel, 0) == WAIT_OBJECT_0;
}

}  // namespace tarvo::link
