// The window beside a simulated device that counts the requests it hears,
// connected or not, for the tests of what the window does without sending.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/temp_folder.h"
#include "ui/window_fixture.h"

namespace tarvo::ui {

class CountedDeviceTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    sim::SimulatorOptions options;
    options.behaviour.connectDelay = std::chrono::milliseconds(0);
    options.trace = [this](std::string_view line) {
      if (line.starts_with("->")) ++requests;
      if (onTrace) onTrace(line);
    };
    std::string error;
    sim = sim::Simulator::Start(std::move(options), error);
    ASSERT_NE(sim, nullptr) << error;
  }

  void Connect() {
    ASSERT_TRUE(ConnectThroughPortDialog(window, sim->portPath()));
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(window.portName(), sim->portPath());
  }

  void Trigger(int item, int timeoutMs = 20000) {
    window.MenuAction(item)->trigger();
    ASSERT_TRUE(WaitIdle(timeoutMs));
  }

  std::string File(const std::string& name) const { return (folder.root() / name).string(); }

  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }

  testing::TempFolder folder;
  std::unique_ptr<sim::Simulator> sim;
  std::atomic<int> requests{0};
  // Also told each line the device traces, on the device's thread; set
  // before Connect.
  std::function<void(std::string_view)> onTrace;
};

}  // namespace tarvo::ui
