// Timings of the window as a person meets them (a timing harness, not a
// micro-benchmark):
//   1. start-up: from starting the program to the window's first painted
//      frame, measured from outside, over fresh processes;
//   2. a read of all 48 settings by clicking the window's 48 read buttons one
//      after the other against the simulated device, beside the same 48 reads
//      through `tarvoconfig-cli run` (in process, the same code the command
//      runs), unpaced and at 115200 baud;
//   3. memory: the window program's peak resident size after a read-all run
//      from the menu ("Считать настройки", the real pass, not the clicks of
//      2.), beside its resident size at its first frame, over fresh
//      processes, so that each figure is one program's own.
//
//   window_bench [--runs N] [--hidden]   prints the table; --hidden reads
//                                        through a window never shown (no painting)
//   window_bench --first-frame      (internal) the child whose first frame is timed
//   window_bench --read-all-memory  (internal) the child whose memory is measured
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_command.h"
#include "link/device_link.h"
#include "link/serial_channel.h"
#include "protocol/bulk_sequences.h"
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

// The read-all sequence, each step as the page button that runs it.
std::vector<tarvo::ui::Button> ReadButtons() {
  std::vector<tarvo::ui::Button> reads;
  const auto buttons = tarvo::ui::PageButtons();
  for (const auto& call : tarvo::protocol::ReadAllSequence()) {
    for (const auto& b : buttons) {
      if (b.operation == call.entry->name && b.index == call.index) reads.push_back(b);
    }
  }
  return reads;
}

std::string CallOf(const tarvo::ui::Button& b) {
  const auto* entry = tarvo::protocol::FindOperation(b.operation);
  char call[64];
  const int length = static_cast<int>(b.operation.size());
  if (entry && entry->indexCount > 0) {
    std::snprintf(call, sizeof call, "%.*s:%d", length, b.operation.data(), b.index);
  } else {
    std::snprintf(call, sizeof call, "%.*s", length, b.operation.data());
  }
  return call;
}

struct ReadTimes {
  std::vector<double> window, cli;
  bool allSucceeded = true;
};

ReadTimes TimeReads(std::uint32_t baud, int runs, bool shown) {
  ReadTimes times;
  std::string error;
  tarvo::sim::SimulatorOptions options;
  options.baud = baud;
  options.behaviour.connectDelay = std::chrono::milliseconds(0);
  auto sim = tarvo::sim::Simulator::Start(std::move(options), error);
  if (!sim) {
    std::fprintf(stderr, "window_bench: %s\n", error.c_str());
    std::exit(1);
  }
  const auto reads = ReadButtons();
  if (reads.size() != tarvo::protocol::ReadAllSequence().size()) {
    std::fprintf(stderr, "window_bench: a read of the sequence has no page button\n");
    std::exit(1);
  }
  std::vector<std::string> args{"--port", sim->portPath()};
  for (const auto& b : reads) args.push_back(CallOf(b));

  tarvo::link::SerialChannel channel;
  tarvo::link::DeviceLink link(channel);
  MainWindow window(channel, link);
  if (shown) window.show();
  QApplication::processEvents();

  for (int run = 0; run < runs; ++run) {
    // Through the command line's code: port open, 48 operations, port closed.
    std::ostringstream out, err;
    QElapsedTimer clock;
    clock.start();
    times.allSucceeded &= tarvo::cli::RunCommand(args, out, err) == tarvo::cli::kAllSucceeded;
    times.cli.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);

    // Through the window: connect first (not timed), then click each button
    // as soon as the one before has finished.
    tarvo::ui::ConnectThroughPortDialog(window, sim->portPath());
    WaitWhileBusy(window);
    const std::size_t mark = window.LogText().size();
    std::size_t next = 0;
    QEventLoop loop;
    auto clickNext = [&] {
      if (next == reads.size()) {
        loop.quit();
        return;
      }
      qobject_cast<QPushButton*>(window.Control(reads[next++].id))->click();
    };
    auto connection = QObject::connect(&window, &MainWindow::operationFinished, &loop, clickNext);
    clock.restart();
    clickNext();
    loop.exec();
    times.window.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    QObject::disconnect(connection);
    times.allSucceeded &= CountSuccesses(window.LogText().substr(mark)) == reads.size();
    (void)channel.ClosePort();
  }
  return times;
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
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    if (arg == "--hidden") shown = false;
  }
  QApplication app(argc, argv);

  std::printf("| What | Median | Min | Max | Runs |\n|---|---|---|---|---|\n");
  const auto startUps = TimeStartUps(QCoreApplication::applicationFilePath(), runs);
  if (!startUps.empty()) {
    PrintRow("start-up to first frame", "", Summarise(startUps), static_cast<int>(startUps.size()));
  }
  for (std::uint32_t baud : {0u, 115200u}) {
    const ReadTimes t = TimeReads(baud, runs, shown);
    const char* how = baud == 0 ? " (unpaced)" : " (115200 baud)";
    PrintRow("48 reads, window", how, Summarise(t.window), runs);
    PrintRow("48 reads, command line", how, Summarise(t.cli), runs);
    if (!t.allSucceeded) std::printf("(some reads did not succeed)\n");
  }
  const MemoryFigures m = MeasureMemory(QCoreApplication::applicationFilePath(), runs);
  if (!m.firstFrame.empty()) {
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
