// The real main window over a serial channel that no port is open on yet,
// and the same window connected to the simulated device.
#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "link/device_link.h"
#include "link/serial_channel.h"
#include "sim/simulator.h"
#include "ui/choose_port.h"
#include "ui/main_window.h"

namespace tarvo::ui {

// The lines of a log, each with its "\r\n" (the last one without, if the
// log ends mid-line).
inline std::vector<std::string> LogLines(const std::string& log) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < log.size();) {
    const std::size_t end = log.find("\r\n", at);
    const std::size_t next = end == std::string::npos ? log.size() : end + 2;
    lines.push_back(log.substr(at, next - at));
    at = next;
  }
  return lines;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { window.show(); }

  template <typename Widget>
  Widget& Get(protocol::ControlId id) {
    auto* widget = qobject_cast<Widget*>(window.Control(id));
    if (!widget) ADD_FAILURE() << "no control " << id << " of the kind asked for";
    return *widget;
  }

  // Lets the running operation finish, keeping the event loop going. The
  // loop sleeps in the event dispatcher, so a form call from the worker is
  // served at once, as in the program (QTest::qWaitFor would poll every
  // 10 ms and hold each call up that long).
  bool WaitIdle(int timeoutMs = 10000) {
    QDeadlineTimer deadline(timeoutMs);
    while (window.busy() && !deadline.hasExpired()) {
      QEventLoop loop;
      QTimer::singleShot(deadline.remainingTime(), &loop, &QEventLoop::quit);
      QObject::connect(&window, &MainWindow::operationFinished, &loop, &QEventLoop::quit);
      loop.exec();
    }
    return !window.busy();
  }

  // The log written since `mark` (a length of LogText() taken before).
  std::string LogSince(std::size_t mark) const { return window.LogText().substr(mark); }

  link::SerialChannel channel;
  link::DeviceLink link{channel};
  MainWindow window{channel, link};
};

class ConnectedWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    std::string error;
    sim::SimulatorOptions options;
    options.behaviour.connectDelay = std::chrono::milliseconds(0);
    sim = sim::Simulator::Start(std::move(options), error);
    ASSERT_NE(sim, nullptr) << error;
    ASSERT_TRUE(ConnectThroughPortDialog(window, sim->portPath()));
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(window.LogText(), OpenLine(sim->portPath()) + "Connecting...   success.\r\n");
    ASSERT_EQ(window.portName(), sim->portPath());
  }

  std::unique_ptr<sim::Simulator> sim;
};

}  // namespace tarvo::ui
