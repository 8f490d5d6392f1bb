// The window's history items in "Файл": "История устройства..." while a unit
// whose IMEI this connection has read is connected, and "Настройки
// истории...", whose choice the window records into at once and at the next
// start.
#pragma once

#include <QObject>

namespace tarvo::ui {

class MainWindow;
class WindowHistory;

class HistoryMenu : public QObject {
  Q_OBJECT

 public:
  // Both outlive the menu.
  HistoryMenu(MainWindow& window, WindowHistory& history);

  void ShowDeviceHistory();
  void ShowSettings();

 private:
  // After each operation and device change: whether a unit is there to show.
  void Update();

  MainWindow& window_;
  WindowHistory& history_;
};

}  // namespace tarvo::ui
