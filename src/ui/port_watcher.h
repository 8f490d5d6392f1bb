// Ties a window to the machine's serial ports: the list its port dialog
// offers, the check whether its port is still there, and the notices of
// device changes (adapters plugged in or pulled out, simulators started or
// stopped), delivered on the window's event loop.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <filesystem>
#include <memory>

#include "ports/device_monitor.h"

namespace tarvo::ui {

class MainWindow;

class PortWatcher : public QObject {
  Q_OBJECT

 public:
  // `virtualFolder`: where simulated and hand-made ports are announced. The
  // watcher must not outlive the window.
  PortWatcher(MainWindow& window, const std::filesystem::path& virtualFolder);
  ~PortWatcher() override;

  const ports::DeviceMonitor& monitor() const { return monitor_; }

 private:
  ports::DeviceMonitor monitor_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tarvo::ui
