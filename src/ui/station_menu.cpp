/*
 * Connects the station menu entry to a modal StationView. The view starts from the window's
 * history store target, the history's default spool path and the virtual port folder.
 */
#include "ui/station_menu.h"

#include <QAction>
#include <QSettings>

#include "history/store_target.h"
#include "ports/virtual_port_folder.h"
#include "ui/history_store_choice.h"
#include "ui/main_window.h"
#include "ui/menu_table.h"
#include "ui/station_view.h"

namespace tarvo::ui {

StationMenu::StationMenu(MainWindow& window) : QObject(&window), window_(window) {
  QAction* action = window_.MenuAction(menu::kStation);
  connect(action, &QAction::triggered, this, &StationMenu::ShowStation);
  action->setEnabled(true);
}

void StationMenu::ShowStation() {
  // Does nothing while the window is busy.
  if (window_.busy()) return;
  station::StationOptions defaults;
  defaults.store = WindowStoreTarget(*OpenPreferences());
  defaults.spoolPath = history::DefaultSpoolPath();
  defaults.virtualFolder = ports::VirtualPortFolder();
  StationView view(std::move(defaults), &window_);
  // Blocks until the dialog closes. The view is then destroyed, and its destructor stops and joins
  // any run.
  view.exec();
}

}  // namespace tarvo::ui
