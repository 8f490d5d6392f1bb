// The window wired to the ports as the program wires it: a port folder of the
// test's own, its device monitor and presence check, and simulated devices
// announced there, in this process or as the tarvo-sim program.
#pragma once

#include <QProcess>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "sim/simulator.h"
#include "support/temp_folder.h"
#include "ui/port_watcher.h"
#include "ui/window_fixture.h"

namespace tarvo::ui {

class PortFolderWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    watcher_ = std::make_unique<PortWatcher>(window, folder());
    WindowTest::SetUp();
  }

  std::filesystem::path folder() const { return temp_.ports(); }

  // A simulated device in this process, announced in the folder.
  std::unique_ptr<sim::Simulator> StartSimulator() {
    sim::SimulatorOptions options;
    options.registerPort = true;
    options.portsFolder = folder();
    options.behaviour.connectDelay = std::chrono::milliseconds(0);
    std::string error;
    auto sim = sim::Simulator::Start(std::move(options), error);
    EXPECT_NE(sim, nullptr) << error;
    return sim;
  }

  // The tarvo-sim program announced in the folder, with `arguments` added.
  // Its port's path, or "" when it did not start.
  std::string StartSimProgram(QProcess& program, const QStringList& arguments = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARVOCONFIG_PORTS_DIR", QString::fromStdString(folder().string()));
    program.setProcessEnvironment(env);
    program.start(TARVO_SIM_PROGRAM, QStringList{"--connect-delay", "0"} + arguments);
    if (!program.waitForReadyRead(5000)) {
      ADD_FAILURE() << "tarvo-sim did not start: " << program.readAllStandardError().toStdString();
      return "";
    }
    return program.readLine().trimmed().toStdString();
  }

 private:
  // Declared first, gone last: the watcher stops watching before its
  // folder is removed.
  tarvo::testing::TempFolder temp_;
  std::unique_ptr<PortWatcher> watcher_;
};

}  // namespace tarvo::ui
