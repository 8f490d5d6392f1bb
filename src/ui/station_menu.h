// "Файл → Режим станции...": opens the station view with the window's history
// store, every port present or appearing, the history's spool.
#pragma once

#include <QObject>

namespace tarvo::ui {

class MainWindow;

class StationMenu : public QObject {
  Q_OBJECT

 public:
  explicit StationMenu(MainWindow& window);

  void ShowStation();

 private:
  MainWindow& window_;
};

}  // namespace tarvo::ui
