// tarvoConfig: the window program. The link to the device (one serial
// channel, one frame decoder delivering to the transaction) lives as long as
// the window; the program keeps nothing once it ends.
#include <QApplication>
#include <QSocketNotifier>
#include <memory>

#include "link/device_link.h"
#include "link/serial_channel.h"
#include "ports/device_monitor.h"
#include "ports/serial_ports.h"
#include "ui/app_icon.h"
#include "ui/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tarvoConfig"));
  QApplication::setDesktopFileName(QStringLiteral("tarvoconfig"));
  QApplication::setWindowIcon(tarvo::ui::AppIcon());

  tarvo::link::SerialChannel channel;
  tarvo::link::DeviceLink link(channel);
  tarvo::ui::MainWindow window(channel, link);

  // Adapters plugged in or pulled out, simulators started or stopped: the
  // window asks whether its port is still there (between operations).
  const auto folder = tarvo::ports::VirtualPortFolder();
  window.SetPortPresenceCheck(
      [folder](const std::string& port) { return tarvo::ports::IsPortPresent(port, folder); });
  tarvo::ports::DeviceMonitor monitor(folder);
  std::unique_ptr<QSocketNotifier> changes;
  if (monitor.fd() >= 0) {
    changes = std::make_unique<QSocketNotifier>(monitor.fd(), QSocketNotifier::Read);
    QObject::connect(changes.get(), &QSocketNotifier::activated, &window, [&] {
      if (monitor.DrainChanges()) window.deviceChanges().Notify();
    });
  }

  window.show();
  QApplication::exec();
  return 0;
}
