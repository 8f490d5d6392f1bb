// Timings of the window as a person meets them (a timing harness, not a
// micro-benchmark):
//   1. start-up: from starting the program to the window's first painted
//      frame, measured from outside, over fresh processes;
//   2. the read-all and the write-all from the window's menu beside the same
//      passes through `tarvoconfig-cli run` (in process, the same code the
//      command runs), runs interleaved against one simulated device, paced at
//      115200 baud and unpaced; each pass timed on the device's side, from
//      its first request to its last reply, so that both programs are timed
//      by the same clock at the same points;
//   3. memory: the window program's peak resident size after a read-all run
//      from the menu, beside its resident size at its first frame, over fresh
//      processes, so that each figure is one program's own.
//
//   window_bench [--runs N] [--hidden] [--passes]
//        prints the tables; --hidden runs the passes in a window never shown
//        (no painting); --passes times the passes alone (2.)
//   window_bench --first-frame      (internal) the child whose first frame is timed
//   window_bench --read-all-memory  (internal) the child whose memory is measured
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <numeric>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_command.h"
#include "link/device_link.h"
#include "link/serial_channel.h"
#include "protocol/bulk_sequences.h"
#include "protocol/control_inventory.h"
#include "protocol/memory_form.h"
#include "protocol/operation_context.h"
#include "sim/simulator.h"
#include "ui/app_icon.h"
#include "ui/choose_port.h"
#include "ui/main_window.h"
#include "ui/port_watcher.h"
#include "ui/window_layout.h"

namespace {

using tarvo::ui::MainWindow;

struct Summary {
  double median, min, max;
};

Summary Summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.front(), ms.back()};
}

// Calls `onFrame` as the window's first paint event arrives, and ends the
// event loop once that paint is done.
class FirstFrame : public QObject {
 public:
  explicit FirstFrame(std::function<void()> onFrame = {}) : onFrame_(std::move(onFrame)) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      done_ = true;
      if (onFrame_) onFrame_();
      QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  std::function<void()> onFrame_;
  bool done_ = false;
};

// The child: prints one line as soon as the window has painted.
int RunFirstFrameChild(int argc, char** argv) {
  QApplication app(argc, argv);
  tarvo::link::SerialChannel channel;
  tarvo::link::DeviceLink link(channel);
  MainWindow window(channel, link);
  FirstFrame watcher([] {
    std::fputs("frame\n", stdout);
    std::fflush(stdout);
  });
  window.installEventFilter(&watcher);
  window.show();
  return QApplication::exec();
}

std::vector<double> TimeStartUps(const QString& self, int runs) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    QProcess child;
    QElapsedTimer clock;
    clock.start();
    child.start(self, {QStringLiteral("--first-frame")});
    if (!child.waitForReadyRead(30000)) break;
    ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    child.waitForFinished(30000);
  }
  return ms;
}

void WaitWhileBusy(const MainWindow& window) {
  while (window.busy()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

std::size_t CountSuccesses(const std::string& log) {
  std::size_t successes = 0;
  for (auto at = log.find("success.\r\n"); at != std::string::npos;
       at = log.find("success.\r\n", at + 1)) {
    ++successes;
  }
  return successes;
}

// A line of /proc/self/status in KiB: "VmRSS" (resident now) or "VmHWM" (its
// peak so far).
long StatusKib(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field + ":")) return std::atol(line.c_str() + field.size() + 1);
  }
  return -1;
}

// The child: set up as the program's main() does, shown; at the first frame
// the resident size is taken; then a simulated device in this process,
// Connect, and the read-all from the menu. Prints the resident size at the
// first frame, the peak after the pass (VmHWM and ru_maxrss, KiB) and the
// pass's successes.
int RunReadAllMemoryChild(int argc, char** argv) {
  // A folder of our own for virtual ports: simulators that others run on
  // this machine must not count as device changes here.
  QTemporaryDir portsFolder;
  const std::filesystem::path folder = portsFolder.path().toStdString();
  QApplication app(argc, argv);
  tarvo::ui::SetApplicationIdentity();
  tarvo::link::SerialChannel channel;
  tarvo::link::DeviceLink link(channel);
  MainWindow window(channel, link);
  tarvo::ui::PortWatcher ports(window, folder);
  FirstFrame watcher;
  window.installEventFilter(&watcher);
  window.show();
  QApplication::exec();
  const long firstFrameKib = StatusKib("VmRSS");

  std::string error;
  tarvo::sim::SimulatorOptions options;
  options.behaviour.connectDelay = std::chrono::milliseconds(0);
  options.registerPort = true;
  options.portsFolder = folder;
  auto sim = tarvo::sim::Simulator::Start(std::move(options), error);
  if (!sim) {
    std::fprintf(stderr, "window_bench: %s\n", error.c_str());
    return 1;
  }
  tarvo::ui::ConnectThroughPortDialog(window, sim->portPath());
  WaitWhileBusy(window);
  const std::size_t mark = window.LogText().size();
  window.MenuAction(tarvo::ui::menu::kReadAll)->trigger();
  if (!window.busy()) {
    std::fprintf(stderr, "window_bench: the read-all did not start (not connected?)\n");
    return 1;
  }
  WaitWhileBusy(window);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%ld %ld %ld %zu\n", firstFrameKib, StatusKib("VmHWM"), usage.ru_maxrss,
              CountSuccesses(window.LogText().substr(mark)));
  (void)channel.ClosePort();
  return 0;
}

struct MemoryFigures {
  std::vector<double> firstFrame, peakHwm, peakMaxRss;  // MiB
  bool allSucceeded = true;
};

MemoryFigures MeasureMemory(const QString& self, int runs) {
  MemoryFigures figures;
  for (int i = 0; i < runs; ++i) {
    QProcess child;
    child.start(self, {QStringLiteral("--read-all-memory")});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0) {
      std::fprintf(stderr, "window_bench: the memory child failed: %s\n",
                   child.readAllStandardError().constData());
      break;
    }
    long frame = 0, hwm = 0, maxRss = 0;
    std::size_t successes = 0;
    const QByteArray line = child.readAllStandardOutput();
    if (std::sscanf(line.constData(), "%ld %ld %ld %zu", &frame, &hwm, &maxRss, &successes) != 4) {
      break;
    }
    figures.firstFrame.push_back(frame / 1024.0);
    figures.peakHwm.push_back(hwm / 1024.0);
    figures.peakMaxRss.push_back(maxRss / 1024.0);
    figures.allSucceeded &= successes == tarvo::protocol::ReadAllSequence().size();
  }
  return figures;
}

// When the simulated device hears each request and starts each reply: the
// span of a pass as the device sees it, from its first request to its last
// reply, whatever the program does before or after.
class DeviceClock {
 public:
  void Note(std::string_view line) {
    const bool request = line.starts_with("-> ");
    if (!request && !line.starts_with("<- ")) return;
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    if (request) {
      if (requests_++ == 0) first_ = now;
    } else {
      last_ = now;
    }
  }
  void Reset() {
    std::lock_guard lock(mutex_);
    requests_ = 0;
  }
  std::size_t requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  double SpanMs() const {
    std::lock_guard lock(mutex_);
    return std::chrono::duration<double, std::milli>(last_ - first_).count();
  }

 private:
  mutable std::mutex mutex_;
  std::size_t requests_ = 0;
  std::chrono::steady_clock::time_point first_, last_;
};

// The command line's `--set` words that fill its form as the window's pages
// stand after a read-all: every value `form` holds.
std::vector<std::string> SetWords(const tarvo::protocol::Form& form) {
  using tarvo::protocol::ControlKind;
  std::vector<std::string> words;
  for (const auto& control : tarvo::protocol::ControlInventory()) {
    std::string value;
    switch (control.kind) {
      case ControlKind::kEdit:
        value = form.Text(control.id);
        break;
      case ControlKind::kCheckbox:
        value.push_back(form.IsChecked(control.id) ? '1' : '0');
        break;
      case ControlKind::kList:
        value = std::to_string(form.Selection(control.id));
        break;
    }
    std::string set = std::to_string(control.id);
    set += '=';
    set += value;
    words.push_back("--set");
    words.push_back(std::move(set));
  }
  return words;
}

struct PassTimes {
  std::vector<double> window, cli;  // device-side, ms
  // The whole process's processor time over the pass (the simulated device's
  // thread included, the same for both), ms: what the window costs on a
  // machine that has no core to spare.
  std::vector<double> windowCpu, cliCpu;
  bool allSucceeded = true;
};

double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Read-all and write-all, each through the window's menu and through
// `tarvoconfig-cli run` (in process, the same code the command runs), runs
// interleaved against one simulated device.
std::pair<PassTimes, PassTimes> TimePasses(std::uint32_t baud, int runs, bool shown) {
  using tarvo::protocol::kReadAllSettings;
  using tarvo::protocol::kWriteAllSettings;
  DeviceClock device;
  std::string error;
  tarvo::sim::SimulatorOptions options;
  options.baud = baud;
  options.behaviour.connectDelay = std::chrono::milliseconds(0);
  options.trace = [&device](std::string_view line) { device.Note(line); };
  auto sim = tarvo::sim::Simulator::Start(std::move(options), error);
  if (!sim) {
    std::fprintf(stderr, "window_bench: %s\n", error.c_str());
    std::exit(1);
  }
  const std::size_t reads = tarvo::protocol::ReadAllSequence().size();
  const std::size_t writes = tarvo::protocol::WriteAllSequence().size();

  tarvo::link::SerialChannel channel;
  tarvo::link::DeviceLink link(channel);
  MainWindow window(channel, link);
  if (shown) window.show();
  QApplication::processEvents();

  // The device's values, for the command line's write-all to write back as
  // the window's does.
  std::vector<std::string> writeArgs{"--port", sim->portPath()};
  {
    tarvo::protocol::MemoryForm form;
    tarvo::protocol::AuxDeviceCache aux;
    if (!channel.OpenPort(sim->portPath())) std::exit(1);
    tarvo::protocol::OperationContext ctx{link, form, aux};
    for (const auto& call : tarvo::protocol::ReadAllSequence()) call.entry->run(ctx, call.index);
    (void)channel.ClosePort();
    const auto sets = SetWords(form);
    writeArgs.insert(writeArgs.end(), sets.begin(), sets.end());
    writeArgs.emplace_back(kWriteAllSettings);
  }
  const std::vector<std::string> readArgs{"--port", sim->portPath(), std::string(kReadAllSettings)};

  auto cliPass = [&](const std::vector<std::string>& args, std::size_t requests, PassTimes& t) {
    std::ostringstream out, err;
    device.Reset();
    const double cpu = ProcessCpuMs();
    t.allSucceeded &= tarvo::cli::RunCommand(args, out, err) == tarvo::cli::kAllSucceeded;
    t.cliCpu.push_back(ProcessCpuMs() - cpu);
    t.allSucceeded &= device.requests() == requests;
    t.cli.push_back(device.SpanMs());
  };
  auto windowPass = [&](int item, std::size_t requests, PassTimes& t) {
    const std::size_t mark = window.LogText().size();
    device.Reset();
    const double cpu = ProcessCpuMs();
    window.MenuAction(item)->trigger();
    WaitWhileBusy(window);
    t.windowCpu.push_back(ProcessCpuMs() - cpu);
    t.allSucceeded &= device.requests() == requests;
    t.allSucceeded &= CountSuccesses(window.LogText().substr(mark)) == requests;
    t.window.push_back(device.SpanMs());
  };

  PassTimes readAll, writeAll;
  for (int run = 0; run < runs; ++run) {
    cliPass(readArgs, reads, readAll);
    cliPass(writeArgs, writes, writeAll);
    // The window connects first (not timed): the passes need a connection.
    tarvo::ui::ConnectThroughPortDialog(window, sim->portPath());
    WaitWhileBusy(window);
    windowPass(tarvo::ui::menu::kReadAll, reads, readAll);
    windowPass(tarvo::ui::menu::kWriteAll, writes, writeAll);
    (void)channel.ClosePort();
  }
  return {readAll, writeAll};
}

void PrintPassRow(const char* pass, const char* line, const PassTimes& t, std::size_t operations) {
  const Summary w = Summarise(t.window);
  const Summary c = Summarise(t.cli);
  std::printf(
      "| %s | %s | %.1f ms (%.1f–%.1f) | %.1f ms (%.1f–%.1f) | %.2f× | %.3f ms | %.1f ms | %.1f ms "
      "|\n",
      pass, line, w.median, w.min, w.max, c.median, c.min, c.max, w.median / c.median,
      (w.median - c.median) / static_cast<double>(operations), Summarise(t.windowCpu).median,
      Summarise(t.cliCpu).median);
  if (!t.allSucceeded) std::printf("(some passes did not succeed throughout)\n");
}

void PrintRow(const char* what, const char* how, const Summary& s, int runs,
              const char* unit = "ms") {
  std::printf("| %s%s | %.1f %s | %.1f %s | %.1f %s | %d |\n", what, how, s.median, unit, s.min,
              unit, s.max, unit, runs);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--first-frame") return RunFirstFrameChild(argc, argv);
  if (argc > 1 && std::string(argv[1]) == "--read-all-memory") {
    return RunReadAllMemoryChild(argc, argv);
  }
  int runs = 10;
  bool shown = true;
  bool passesOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    if (arg == "--hidden") shown = false;
    if (arg == "--passes") passesOnly = true;
  }
  QApplication app(argc, argv);

  const QString self = QCoreApplication::applicationFilePath();
  if (!passesOnly) {
    const auto startUps = TimeStartUps(self, runs);
    std::printf("| What | Median | Min | Max | Runs |\n|---|---|---|---|---|\n");
    if (!startUps.empty()) {
      PrintRow("start-up to first frame", "", Summarise(startUps),
               static_cast<int>(startUps.size()));
    }
    std::printf("\n");
  }
  std::printf(
      "| Pass | Line | Window (median, min–max) | Command line (median, min–max) | "
      "Ratio | Window above the command line, per operation | Processor time, window | "
      "Processor time, command line |\n"
      "|---|---|---|---|---|---|---|---|\n");
  for (std::uint32_t baud : {115200u, 0u}) {
    const auto [readAll, writeAll] = TimePasses(baud, runs, shown);
    const char* line = baud == 0 ? "unpaced" : "115200 baud";
    PrintPassRow("read-all", line, readAll, tarvo::protocol::ReadAllSequence().size());
    PrintPassRow("write-all", line, writeAll, tarvo::protocol::WriteAllSequence().size());
  }
  std::printf("(device-side: from the pass's first request to its last reply; %d runs each)\n",
              runs);
  if (passesOnly) return 0;
  const MemoryFigures m = MeasureMemory(self, runs);
  if (!m.firstFrame.empty()) {
    std::printf("\n| What | Median | Min | Max | Runs |\n|---|---|---|---|---|\n");
    const int done = static_cast<int>(m.firstFrame.size());
    PrintRow("resident at first frame", "", Summarise(m.firstFrame), done, "MiB");
    PrintRow("peak resident after a read-all from the menu", " (VmHWM)", Summarise(m.peakHwm), done,
             "MiB");
    PrintRow("peak resident after a read-all from the menu", " (ru_maxrss)",
             Summarise(m.peakMaxRss), done, "MiB");
    if (!m.allSucceeded) std::printf("(some read-alls did not succeed)\n");
  }
  return 0;
}
