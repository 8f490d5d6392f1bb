// tarvoConfig: the window program. The link to the device (one serial
// channel, one frame decoder delivering to the transaction) lives as long as
// the window; the program keeps nothing once it ends.
#include <QApplication>

#include "link/device_link.h"
#include "link/serial_channel.h"
#include "ports/virtual_port_folder.h"
#include "ui/app_icon.h"
#include "ui/main_window.h"
#include "ui/port_watcher.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tarvo::ui::SetApplicationIdentity();

  tarvo::link::SerialChannel channel;
  tarvo::link::DeviceLink link(channel);
  tarvo::ui::MainWindow window(channel, link);
  // Adapters plugged in or pulled out, simulators started or stopped: the
  // port dialog lists them, and the window asks whether its port is still
  // there (between operations).
  tarvo::ui::PortWatcher ports(window, tarvo::ports::VirtualPortFolder());

  window.show();
  QApplication::exec();
  return 0;
}
