// "Сравнение с устройством": the window's values beside the device's, a row
// per value a write would send, each that differs ticked. The rows of one
// setting are ticked together, since its write sends all of its values.
// "Записать выбранные" writes the settings of the ticked rows with read-back and shows
// each row's result; "Закрыть" leaves the controls and the device as they
// are. A value the write leaves out (an event's times while it is off) is
// shown as such, never ticked and never counted.
#pragma once

#include <QDialog>
#include <vector>

#include "profile/write_plan.h"
#include "protocol/memory_form.h"
#include "protocol/outcome.h"
#include "ui/settings_write.h"

class QCheckBox;
class QCloseEvent;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace tarvo::ui {

class MainWindow;

class CompareDialog : public QDialog {
  Q_OBJECT

 public:
  // `device` holds what the read brought; `reads` the outcome of each read
  // of the bulk read, in its order.
  CompareDialog(MainWindow& window, const protocol::MemoryForm& device,
                const std::vector<protocol::Outcome>& reads);

  static void Run(MainWindow& window, const protocol::MemoryForm& device,
                  const std::vector<protocol::Outcome>& reads);

  // For a person and for tests alike.
  QTableWidget& table() { return *table_; }
  QCheckBox& onlyDifferences() { return *onlyDifferences_; }
  QPushButton& writeButton() { return *write_; }
  QLabel& counts() { return *counts_; }
  int differing() const { return differing_; }
  // Rows (by key) and whether each is ticked.
  void SetTicked(std::string_view key, bool ticked);
  void WriteTicked();
  // The dialog stays while its write runs (Esc, "Закрыть", the close box):
  // the write reports into it.
  void reject() override;

 signals:
  void writeFinished();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Row {
    const protocol::ControlDefinition* control;
    const profile::ProfileSetting* setting;
    bool differs;  // counted, and ticked to begin with
    bool leftOut;  // differs, but a write would not send it
  };
  void Fill(const protocol::MemoryForm& device, const std::vector<protocol::Outcome>& reads);
  void ShowRows();
  void SetWriting(bool writing);
  // A tick stands for its whole setting: a write sends every value of it.
  void TickSetting(QTableWidgetItem* item);
  void ShowResults(const std::vector<int>& sent, const std::vector<SettingResult>& results,
                   const std::vector<std::string>& problems);

  MainWindow& window_;
  std::vector<Row> rows_;
  int differing_ = 0;
  bool writing_ = false;
  QTableWidget* table_;
  QCheckBox* onlyDifferences_;
  QLabel* counts_;
  QPushButton* write_;
  QPushButton* close_;
};

}  // namespace tarvo::ui
