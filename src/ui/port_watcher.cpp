/*
 * Gives the window a port lister and a presence check bound to virtualFolder. When the device
 * monitor has a descriptor, the watcher reads it in the event loop and notifies the window
 * whenever draining reports changes.
 */
#include "ui/port_watcher.h"

#include "ports/serial_ports.h"
#include "ui/main_window.h"

namespace tarvo::ui {

PortWatcher::PortWatcher(MainWindow& window, const std::filesystem::path& virtualFolder)
    : monitor_(virtualFolder) {
  window.SetPortList([virtualFolder] { return ports::ListSerialPorts(virtualFolder); });
  window.SetPortPresenceCheck([virtualFolder](const std::string& port) {
    return ports::IsPortPresent(port, virtualFolder);
  });
  if (monitor_.fd() < 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(monitor_.fd(), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this, &window] {
    if (monitor_.DrainChanges()) window.deviceChanges().Notify();
  });
}

PortWatcher::~PortWatcher() = default;

}  // namespace tarvo::ui
