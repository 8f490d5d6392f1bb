#include "ui/history_menu.h"

#include <QAction>
#include <QSettings>

#include "ui/history_dialog.h"
#include "ui/history_settings_dialog.h"
#include "ui/history_store_choice.h"
#include "ui/main_window.h"
#include "ui/menu_table.h"
#include "ui/window_history.h"

namespace tarvo::ui {

HistoryMenu::HistoryMenu(MainWindow& window, WindowHistory& history)
    : QObject(&window), window_(window), history_(history) {
  connect(window_.MenuAction(menu::kDeviceHistory), &QAction::triggered, this,
          &HistoryMenu::ShowDeviceHistory);
  connect(window_.MenuAction(menu::kHistorySettings), &QAction::triggered, this,
          &HistoryMenu::ShowSettings);
  connect(&window_, &MainWindow::operationFinished, this, &HistoryMenu::Update);
  // After the window's own handling: a port gone has emptied its name.
  connect(&window_.deviceChanges(), &DeviceChangeNotifier::devicesChanged, this,
          &HistoryMenu::Update);
  window_.MenuAction(menu::kHistorySettings)->setEnabled(true);
  Update();
}

void HistoryMenu::Update() {
  const bool unit = !window_.portName().empty() && !history_.UnitImei().empty();
  window_.MenuAction(menu::kDeviceHistory)->setEnabled(unit);
}

void HistoryMenu::ShowDeviceHistory() {
  const std::string imei = history_.UnitImei();
  if (window_.busy() || imei.empty()) return;
  // The operation just ended is shown too, when the store answers; a store
  // already known to be away is not waited for twice.
  if (history_.StatusText().isEmpty()) history_.Deliver();
  HistoryDialog dialog({imei, history_.Target(), window_.form()}, &window_);
  dialog.Load();
  dialog.exec();
}

void HistoryMenu::ShowSettings() {
  if (window_.busy()) return;
  const auto preferences = OpenPreferences();
  HistorySettingsDialog dialog(history_.Target(), SavedStoreChoice(*preferences), &window_);
  if (dialog.exec() != QDialog::Accepted) return;
  SaveStoreChoice(*preferences, dialog.choice());
  history_.UseStore(WindowStoreTarget(*preferences));
}

}  // namespace tarvo::ui
