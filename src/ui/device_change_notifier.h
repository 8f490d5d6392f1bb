// Tells the window that the system's set of devices has changed (an adapter
// plugged in or pulled out, a virtual port added or removed). The port
// watcher raises it; the window reacts between operations.
#pragma once

#include <QObject>

namespace tarvo::ui {

class DeviceChangeNotifier : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  void Notify() { emit devicesChanged(); }

 signals:
  void devicesChanged();
};

}  // namespace tarvo::ui
