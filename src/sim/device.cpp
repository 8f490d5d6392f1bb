#include "sim/device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "sim/line_pacing.h"
#include "sim/setting_rows.h"
#include "sim/state_file.h"
#include "sys/unique_fd.h"

namespace tarvo::sim {
namespace {

using Clock = std::chrono::steady_clock;

// A program that has stopped reading (closed port, stuck window) must not
// freeze the device: what cannot be written for this long is dropped, as a
// wire would lose it.
constexpr auto kWriteStall = std::chrono::milliseconds(2000);
constexpr auto kUnplugArrival = std::chrono::milliseconds(100);
constexpr auto kUnplugLinger = std::chrono::milliseconds(1000);

// Whether the reply to `code` starts with an index echo.
bool IsIndexed(CommandCode code) {
  if (code == cmd::kGetVersion) return true;
  const SettingRow* row = FindRowByCode(code);
  return row != nullptr && row->indexCount != 0;
}

std::string CodeText(CommandCode code) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", code);
  return text;
}

// A program that dies holding the port leaves the tty's exclusive flag set
// (it belongs to the tty, and our keeper holds the tty open), and every later
// open but root's would fail. Each close of the port side is taken as the
// client going away and the flag is cleared: a later client sets it again.
sys::UniqueFd WatchPortCloses(const std::string& portPath) {
  sys::UniqueFd watch(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
  if (watch.valid() && ::inotify_add_watch(watch.get(), portPath.c_str(), IN_CLOSE) < 0) {
    watch.reset();
  }
  return watch;
}

void ReleaseExclusiveHold(int watchFd, int keeperFd) {
  alignas(inotify_event) char events[4096];
  while (::read(watchFd, events, sizeof events) > 0) {
  }
  (void)::ioctl(keeperFd, TIOCNXCL);
}

}  // namespace

bool StopRequestedWithin(int stopFd, std::chrono::nanoseconds duration) {
  const auto deadline = Clock::now() + duration;
  for (;;) {
    const auto left = deadline - Clock::now();
    const auto ns = std::max<std::int64_t>(0, std::chrono::nanoseconds(left).count());
    const timespec timeout{static_cast<time_t>(ns / 1000000000),
                           static_cast<long>(ns % 1000000000)};
    pollfd p{stopFd, POLLIN, 0};
    const int ready = ::ppoll(&p, 1, &timeout, nullptr);
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) return false;
  }
}

Device::Device(sys::PseudoTerminal pty, DeviceConfig config, FaultPlan& faults)
    : pty_(std::move(pty)), config_(std::move(config)), faults_(faults), state_(config_.state) {}

DeviceState Device::State() const {
  std::lock_guard lock(stateMutex_);
  return state_;
}

void Device::UpdateState(const std::function<void(DeviceState&)>& change) {
  std::lock_guard lock(stateMutex_);
  change(state_);
}

void Device::Trace(const std::string& line) const {
  if (config_.trace) config_.trace(line);
}

DeviceEnd Device::Run(int stopFd) {
  link::FrameDecoder decoder;
  std::array<std::uint8_t, link::kMaxMessage> request{};
  std::size_t requestLength = 0;
  bool requestReady = false;
  decoder.SetHandler([&](const std::uint8_t* message, std::uint8_t length) {
    std::copy(message, message + length, request.begin());
    requestLength = length;
    requestReady = true;
  });

  InboundLine inbound(config_.baud);
  const sys::UniqueFd portCloses = WatchPortCloses(pty_.portPath);
  std::array<std::uint8_t, 256> chunk{};
  for (;;) {
    std::array<pollfd, 3> fds{
        {{pty_.master.get(), POLLIN, 0}, {stopFd, POLLIN, 0}, {portCloses.get(), POLLIN, 0}}};
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return DeviceEnd::kPortFailed;
    }
    if (fds[1].revents != 0) return DeviceEnd::kStopped;
    if (fds[2].revents != 0) {
      ReleaseExclusiveHold(portCloses.get(), pty_.slaveKeeper.get());
      if (fds[0].revents == 0) continue;
    }
    if ((fds[0].revents & POLLIN) == 0) {
      // The keeper holds the port side open, so a hang-up is not expected;
      // if one comes, do not spin on it.
      if (StopRequestedWithin(stopFd, std::chrono::milliseconds(50))) return DeviceEnd::kStopped;
      continue;
    }
    const ssize_t n = ::read(pty_.master.get(), chunk.data(), chunk.size());
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) return DeviceEnd::kPortFailed;
    const auto seen = Clock::now();
    for (ssize_t i = 0; i < n; ++i) {
      inbound.Take(seen);
      decoder.FeedByte(chunk[static_cast<std::size_t>(i)]);
      if (!requestReady) continue;
      requestReady = false;
      // A paced device answers once the request's last byte has come in.
      const auto crossing = inbound.arrived() - Clock::now();
      if (crossing.count() > 0 && StopRequestedWithin(stopFd, crossing)) return DeviceEnd::kStopped;
      // Bytes after a frame in the same chunk wait until this one is answered,
      // as they would on a device that handles one request at a time.
      switch (Serve({request.data(), requestLength}, stopFd)) {
        case Sent::kDone:
          break;
        case Sent::kStopped:
          return DeviceEnd::kStopped;
        case Sent::kUnplugged:
          return DeviceEnd::kUnplugged;
        case Sent::kFailed:
          return DeviceEnd::kPortFailed;
      }
    }
  }
}

Response Device::Decide(CommandCode code, std::span<const std::uint8_t> data, const Fault* fault) {
  if (fault && fault->kind == FaultKind::kRefused) {
    const auto status = static_cast<std::uint8_t>(fault->ParamOr(kInjectedRefusal));
    if (IsIndexed(code) && !data.empty()) return Answer({data[0], status});
    return Answer({status});
  }
  std::lock_guard lock(stateMutex_);
  DeviceState next = state_;
  Response response = HandleRequest(next, config_.behaviour, code, data);
  // A device whose store failed without its knowing: the reply is the one a
  // kept change gets.
  if (!response.changed || (fault && fault->kind == FaultKind::kForget)) return response;
  // Saved before the reply goes out: what the device acknowledges survives a
  // kill; what it could not save it does not acknowledge.
  if (!config_.statePath.empty()) {
    if (auto saved = SaveStateFile(config_.statePath, next); !saved) {
      Trace("state not saved: " + saved.error());
      std::fprintf(stderr, "tarvo-sim: %s\n", saved.error().c_str());
      if (IsIndexed(code) && !data.empty()) return RefuseIndexed(data[0], kStorageFailed);
      return Refuse(kStorageFailed);
    }
  }
  state_ = std::move(next);
  return response;
}

Device::Sent Device::Serve(std::span<const std::uint8_t> message, int stopFd) {
  // A frame too short for a header names no command: nothing to answer.
  if (message.size() < link::kHeaderSize) {
    Trace("-> " + Hex(message) + " (no header, ignored)");
    return Sent::kDone;
  }
  const auto code = static_cast<CommandCode>((message[0] << 8) | message[1]);
  const std::size_t declared = message[3];
  const auto data = message.subspan(link::kHeaderSize);
  Trace("-> " + Hex(message));

  const std::optional<Fault> fault = faults_.Take(code);
  if (fault) Trace("   fault " + std::string(FaultKindName(fault->kind)) + " on " + CodeText(code));
  // A length byte that disagrees with the frame: the data cannot be trusted.
  const Response response = declared != data.size() ? Refuse(kWrongLength)
                                                    : Decide(code, data, fault ? &*fault : nullptr);

  for (std::size_t i = 0; i < response.frames.size(); ++i) {
    const bool hit = fault && fault->frame == i && fault->kind != FaultKind::kRefused;
    const WirePlan plan = PlanReply(code, response.frames[i], hit ? &*fault : nullptr);
    if (plan.before.count() > 0 && StopRequestedWithin(stopFd, plan.before)) return Sent::kStopped;
    // A device that falls silent sends nothing more of this reply.
    if (!plan.send) break;
    Trace("<- " + Hex(plan.bytes));
    const Sent sent = Transmit(plan, stopFd);
    if (sent != Sent::kDone) return sent;
  }
  return Sent::kDone;
}

Device::Sent Device::Transmit(const WirePlan& plan, int stopFd) {
  std::span<const std::uint8_t> bytes = plan.bytes;
  if (plan.unplugAfter) bytes = bytes.first(std::min(*plan.unplugAfter, bytes.size()));
  bool stopped = false;
  const bool paced = config_.baud != 0 || plan.gap.count() > 0;
  if (!paced) {
    if (!WriteSome(bytes, stopFd, stopped)) return stopped ? Sent::kStopped : Sent::kFailed;
  } else {
    // Each byte is handed over once it has crossed the line, on a schedule
    // so that rounding does not add up over a long reply.
    const auto byteTime = ByteTime(config_.baud);
    auto due = Clock::now();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (i > 0) due += plan.gap;
      due += byteTime;
      const auto wait = due - Clock::now();
      if (wait.count() > 0 && StopRequestedWithin(stopFd, wait)) return Sent::kStopped;
      if (!WriteSome(bytes.subspan(i, 1), stopFd, stopped)) {
        return stopped ? Sent::kStopped : Sent::kFailed;
      }
    }
  }
  if (plan.unplugAfter) {
    Unplug(stopFd);
    return Sent::kUnplugged;
  }
  return Sent::kDone;
}

bool Device::WriteSome(std::span<const std::uint8_t> bytes, int stopFd, bool& stopped) {
  const auto giveUp = Clock::now() + kWriteStall;
  while (!bytes.empty()) {
    const ssize_t n = ::write(pty_.master.get(), bytes.data(), bytes.size());
    if (n > 0) {
      bytes = bytes.subspan(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (Clock::now() >= giveUp) {
      Trace("   " + std::to_string(bytes.size()) + " bytes dropped: nobody reads the port");
      return true;
    }
    std::array<pollfd, 2> fds{{{pty_.master.get(), POLLOUT, 0}, {stopFd, POLLIN, 0}}};
    if (::poll(fds.data(), fds.size(), 50) > 0 && fds[1].revents != 0) {
      stopped = true;
      return false;
    }
  }
  return true;
}

void Device::Unplug(int stopFd) {
  // A hang-up flushes what the port side has not read yet, and the partial
  // frame is the point of this fault: let it be read first (for a while).
  // Written bytes reach the port side's queue a moment later, so first wait
  // for them to show up there (or to have been read already), then for the
  // queue to empty.
  const auto start = Clock::now();
  bool arrived = false;
  int unread = 0;
  while (::ioctl(pty_.slaveKeeper.get(), FIONREAD, &unread) == 0) {
    arrived = arrived || unread > 0;
    const auto waited = Clock::now() - start;
    if (arrived ? unread == 0 || waited >= kUnplugLinger : waited >= kUnplugArrival) break;
    if (StopRequestedWithin(stopFd, std::chrono::milliseconds(2))) break;
  }
  // Closing the master is what an unplugged adapter looks like from the
  // port side; the keeper goes too so that the pseudo-terminal is released.
  pty_.master.reset();
  pty_.slaveKeeper.reset();
}

}  // namespace tarvo::sim
