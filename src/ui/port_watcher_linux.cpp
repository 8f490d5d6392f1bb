// Device changes on Linux: the device monitor's descriptor (udev, the
// virtual-port folder, the folder's owners) in the event loop.
#include <QSocketNotifier>

#include "ports/device_monitor.h"
#include "ports/serial_ports.h"
#include "ui/main_window.h"
#include "ui/port_watcher.h"

namespace tarvo::ui {

// The notifier is declared after the monitor, so it is destroyed first and stops watching before
// the descriptor it reads goes away.
struct PortWatcher::Impl {
  explicit Impl(const std::filesystem::path& virtualFolder) : monitor(virtualFolder) {}
  ports::DeviceMonitor monitor;
  std::unique_ptr<QSocketNotifier> notifier;
};

PortWatcher::PortWatcher(MainWindow& window, const std::filesystem::path& virtualFolder)
    : impl_(std::make_unique<Impl>(virtualFolder)) {
  // Both lambdas copy virtualFolder, so they keep working after the constructor's argument is
  // gone.
  window.SetPortList([virtualFolder] { return ports::ListSerialPorts(virtualFolder); });
  window.SetPortPresenceCheck([virtualFolder](const std::string& port) {
    return ports::IsPortPresent(port, virtualFolder);
  });
  // With no descriptor, the window still gets the list and the check, but no change notices.
  if (impl_->monitor.fd() < 0) return;
  impl_->notifier = std::make_unique<QSocketNotifier>(impl_->monitor.fd(), QSocketNotifier::Read);
  // The lambda holds the window by reference, which is why the watcher must not outlive it; Notify
  // is called only when DrainChanges reports a change.
  connect(impl_->notifier.get(), &QSocketNotifier::activated, this, [this, &window] {
    if (impl_->monitor.DrainChanges()) window.deviceChanges().Notify();
  });
}

PortWatcher::~PortWatcher() = default;

}  // namespace tarvo::ui
