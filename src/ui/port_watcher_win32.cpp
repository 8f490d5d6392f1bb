// Device changes on Windows: the system broadcasts WM_DEVICECHANGE to every
// top-level window when a device node comes or goes (DBT_DEVNODES_CHANGED),
// which is how a USB serial adapter's arrival and removal show. A native
// event filter sees the broadcast as it reaches any of our windows; the
// copies that the main window, the port dialog and the about box each get
// are folded into one notice, delivered from the event loop once the
// broadcast has been handled.
#include <windows.h>
// windows.h first: dbt.h needs its types.
#include <dbt.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QTimer>

#include "ports/serial_ports.h"
#include "ui/main_window.h"
#include "ui/port_watcher.h"

namespace tarvo::ui {

struct PortWatcher::Impl : QAbstractNativeEventFilter {
  explicit Impl(MainWindow& window) {
    notice.setSingleShot(true);
    notice.setInterval(0);
    QObject::connect(&notice, &QTimer::timeout, &window,
                     [&window] { window.deviceChanges().Notify(); });
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~Impl() override {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
    if (eventType != "windows_generic_MSG") return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_DEVICECHANGE &&
        (msg->wParam == DBT_DEVNODES_CHANGED || msg->wParam == DBT_DEVICEARRIVAL ||
         msg->wParam == DBT_DEVICEREMOVECOMPLETE)) {
      notice.start();
    }
    return false;  // the windows still get the message as usual
  }

  QTimer notice;
};

PortWatcher::PortWatcher(MainWindow& window, const std::filesystem::path& virtualFolder)
    : impl_(std::make_unique<Impl>(window)) {
  window.SetPortList([virtualFolder] { return ports::ListSerialPorts(virtualFolder); });
  window.SetPortPresenceCheck([virtualFolder](const std::string& port) {
    return ports::IsPortPresent(port, virtualFolder);
  });
}

PortWatcher::~PortWatcher() = default;

}  // namespace tarvo::ui
