// Ties a window to the machine's serial ports: the list its port dialog
// offers, the check whether its port is still there, and the notices of
// device changes (adapters plugged in or pulled out, simulators started or
// stopped), delivered on the window's event loop.
#pragma once

#include <QObject>
#include <filesystem>
#include <memory>

namespace tarvo::ui {

class MainWindow;

class PortWatcher : public QObject {
  Q_OBJECT

 public:
  // `virtualFolder`: where simulated and hand-made ports are announced (none
  // on Windows). The watcher must not outlive the window.
  PortWatcher(MainWindow& window, const std::filesystem::path& virtualFolder);
  ~PortWatcher() override;

 private:
  // Where the notices come from: the device monitor's descriptor on Linux
  // (port_watcher_linux.cpp), the system's device broadcast on Windows
  // (port_watcher_win32.cpp).
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarvo::ui
