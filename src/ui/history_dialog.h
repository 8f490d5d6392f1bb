// "История устройства": the connected unit's events, newest first (time,
// kind, operator, station, outcome); the one selected shows its settings,
// before → after. "Открыть как конфигурацию" puts that event's values into
// the window's controls without sending anything; "Экспорт..." writes the
// unit's printable service record.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "history/store.h"
#include "protocol/form.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace tarvo::ui {

class HistoryDialog : public QDialog {
  Q_OBJECT

 public:
  struct Setup {
    std::string imei;
    history::StoreTarget target;
    // The window's controls, for "Открыть как конфигурацию".
    protocol::Form& form;
  };

  HistoryDialog(Setup setup, QWidget* parent = nullptr);

  // Reads the unit's events from the store; false, with the reason in the
  // dialog, when it cannot.
  bool Load();
  // The selected event's values into the window's controls.
  void OpenAsConfiguration();
  // The service record into `path`; false, with the reason in the dialog,
  // when it cannot be written.
  bool ExportTo(const QString& path);

  QTableWidget& events() { return *events_; }
  QTableWidget& changes() { return *changes_; }
  QPushButton& openButton() { return *open_; }
  QPushButton& exportButton() { return *export_; }
  QLabel& note() { return *note_; }

 private:
  const history::Event* Selected() const;
  void ShowSelected();
  void AskExportFile();

  std::string imei_;
  history::StoreTarget target_;
  protocol::Form& form_;
  std::vector<history::StoredEvent> record_;  // newest first

  QLabel* place_ = nullptr;
  QTableWidget* events_ = nullptr;
  QTableWidget* changes_ = nullptr;
  QLabel* note_ = nullptr;
  QPushButton* open_ = nullptr;
  QPushButton* export_ = nullptr;
};

}  // namespace tarvo::ui
