#include "station/station.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "history/origin.h"
#include "ports/device_monitor.h"
#include "ports/open_port.h"
#include "ports/serial_ports.h"
#include "station/unit_run.h"

namespace tarvo::station {

namespace {

constexpr std::size_t kMaxUnitsFileBytes = 16 * 1024 * 1024;

sys::Result<UnitsFile, std::string> ReadUnitsFile(const std::string& path) {
  std::error_code status;
  if (std::filesystem::status(path, status).type() != std::filesystem::file_type::regular) {
    return sys::Fail(path + ": not a regular file");
  }
  std::ifstream in(path, std::ios::binary);
  std::string text(kMaxUnitsFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return sys::Fail("cannot read " + path);
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxUnitsFileBytes) return sys::Fail(path + ": larger than 16 MiB");
  auto units = ParseUnitsFile(text);
  if (!units) return sys::Fail(path + ": " + units.error());
  return units;
}

// The pool a units file's rows go into: named after the file, so that a
// station restarted, or a second one given the same file, shares it.
std::string PoolName(const std::string& unitsPath) {
  return "units:" + std::filesystem::path(unitsPath).filename().string();
}

}  // namespace

struct Station::Slot {
  std::string port;
  std::unique_ptr<link::SerialChannel> channel;
  std::thread thread;
  bool waiting = false;  // for the unplug; under the station's mutex
  std::atomic<bool> finished{false};
};

Station::Station(StationOptions options, StationFrontEnd& frontEnd)
    : options_(std::move(options)), frontEnd_(frontEnd) {}

Station::~Station() {
  Stop();
  for (auto& [port, slot] : slots_) {
    if (slot->thread.joinable()) slot->thread.join();
  }
}

sys::Result<std::unique_ptr<Station>, std::string> Station::Prepare(StationOptions options,
                                                                    StationFrontEnd& frontEnd) {
  std::unique_ptr<Station> station(new Station(std::move(options), frontEnd));
  const StationOptions& o = station->options_;
  auto base = ReadBaseProfile(o.profilePath);
  if (!base) return sys::Fail(base.error());
  station->base_ = std::move(*base);
  std::vector<std::string> pool;
  if (o.unitsPath) {
    auto units = ReadUnitsFile(*o.unitsPath);
    if (!units) return sys::Fail(units.error());
    // Every row must fit the base before the first unit is touched.
    for (const auto* rows : {&units->own, &units->pool}) {
      for (const auto& row : *rows) {
        if (auto planned = PlanUnitProfile(station->base_, row.values); !planned) {
          return sys::Fail(*o.unitsPath + ": line " + std::to_string(row.line) + ": " +
                           planned.error());
        }
      }
    }
    for (const auto& row : units->pool) pool.push_back(PoolText(row));
    station->units_ = std::move(*units);
  }
  auto ledger = UnitLedger::Open(o.store, o.unitsPath ? PoolName(*o.unitsPath) : "", pool);
  if (!ledger) return sys::Fail("history: " + ledger.error());
  station->ledger_ = std::move(*ledger);
  if (o.reportPath) {
    auto report = ReportFile::Open(*o.reportPath);
    if (!report) return sys::Fail(report.error());
    station->report_ = std::move(*report);
  }
  station->recorder_ = std::make_unique<history::Recorder>(
      history::RecorderOptions{.target = o.store, .spoolPath = o.spoolPath});
  station->wake_ = sys::UniqueFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!station->wake_.valid()) return sys::Fail(std::string("cannot make an eventfd"));
  return station;
}

void Station::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(wake_.get(), &one, sizeof one);
}

void Station::Stop() {
  if (!stopping_.exchange(true)) Wake();
}

StationCounters Station::counters() const {
  std::lock_guard lock(mutex_);
  StationCounters counted = counters_;
  if (start_ != std::chrono::steady_clock::time_point{}) {
    counted.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  return counted;
}

std::vector<std::string> Station::PresentPorts() const {
  std::vector<std::string> present;
  if (options_.ports.empty() && !options_.hardwarePorts) {
    for (const auto& port : ports::ListVirtualPorts(options_.virtualFolder)) {
      present.push_back(port.path);
    }
    return present;
  }
  if (options_.ports.empty()) {
    for (const auto& port : ports::ListSerialPorts(options_.virtualFolder)) {
      present.push_back(port.path);
    }
    return present;
  }
  for (const auto& path : options_.ports) {
    std::error_code error;
    if (std::filesystem::exists(path, error)) present.push_back(path);
  }
  return present;
}

void Station::Take(const std::string& port) {
  auto channel = std::make_unique<link::SerialChannel>();
  // A port that cannot be opened (held by another program or station, gone
  // again already) is no unit: it is tried again on the next look.
  if (!ports::OpenPort(*channel, ports::DevicePath(port), nullptr)) return;
  auto slot = std::make_unique<Slot>();
  slot->port = port;
  slot->channel = std::move(channel);
  Slot& s = *slot;
  ++taken_;
  slots_[port] = std::move(slot);
  s.thread = std::thread([this, &s] { Work(s); });
}

void Station::Work(Slot& slot) {
  frontEnd_.UnitTaken(slot.port);
  const UnitWork work{.options = options_,
                      .base = base_,
                      .units = units_ ? &*units_ : nullptr,
                      .ledger = *ledger_,
                      .recorder = *recorder_,
                      .report = report_.get(),
                      .frontEnd = frontEnd_,
                      .stopping = stopping_,
                      .origin = history::CurrentOrigin()};
  const UnitReport report = RunUnit(work, *slot.channel, slot.port);
  {
    std::lock_guard lock(mutex_);
    switch (report.verdict) {
      case Verdict::kDone:
        ++counters_.done;
        break;
      case Verdict::kFailed:
        ++counters_.failed;
        break;
      case Verdict::kSkipped:
        ++counters_.skipped;
        break;
      case Verdict::kStopped:
        ++counters_.stopped;
        break;
    }
    ++ended_;
  }
  frontEnd_.UnitEnded(report);
  Wake();

  // The next unit on this port is taken only once this one has gone.
  bool wait = true;
  {
    std::lock_guard lock(mutex_);
    slot.waiting = true;
    wait = !waitsEnded_;
  }
  while (wait) {
    const auto byte = slot.channel->ReadByte(1000);
    wait = byte || byte.error() == link::LinkError::kTimeout;
  }
  (void)slot.channel->ClosePort();
  slot.finished = true;
  Wake();
}

void Station::ReapFinished() {
  for (auto it = slots_.begin(); it != slots_.end();) {
    if (it->second->finished) {
      it->second->thread.join();
      it = slots_.erase(it);
    } else {
      ++it;
    }
  }
}

void Station::EndWaits() {
  std::lock_guard lock(mutex_);
  waitsEnded_ = true;
  for (auto& [port, slot] : slots_) {
    if (slot->waiting) slot->channel->RequestCancel();
  }
}

StationCounters Station::Run() {
  {
    std::lock_guard lock(mutex_);
    start_ = std::chrono::steady_clock::now();
  }
  ports::DeviceMonitor monitor(options_.virtualFolder);
  const auto counted = [&] {
    std::lock_guard lock(mutex_);
    return ended_;
  };
  for (;;) {
    ReapFinished();
    if (stopping_) break;
    if (options_.count > 0 && counted() >= options_.count) break;
    if (options_.count == 0 || taken_ < options_.count) {
      for (const auto& port : PresentPorts()) {
        if (options_.count > 0 && taken_ >= options_.count) break;
        if (!slots_.contains(port)) Take(port);
      }
    }
    // Woken by a change of the ports, a unit's end or Stop; paths given by
    // name are looked at again every quarter second.
    pollfd fds[2] = {{wake_.get(), POLLIN, 0}, {monitor.fd(), POLLIN, 0}};
    (void)::poll(fds, monitor.fd() >= 0 ? 2 : 1, 250);
    std::uint64_t drained = 0;
    [[maybe_unused]] const ssize_t n = ::read(wake_.get(), &drained, sizeof drained);
    monitor.DrainChanges();
  }
  if (stopping_) frontEnd_.Stopping();
  // Units still at work end their step and are reported; those waiting to be
  // unplugged wait no more.
  EndWaits();
  for (auto& [port, slot] : slots_) {
    // A unit taken after EndWaits (none is, the loop has ended) would wait;
    // each slot's wait checks the flag under the mutex first.
    slot->thread.join();
  }
  slots_.clear();
  recorder_->Deliver();
  return counters();
}

}  // namespace tarvo::station
