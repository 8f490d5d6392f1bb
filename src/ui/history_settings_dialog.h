// "Настройки истории": where the history is (its engine, place, schema
// version and event count) and the person's choice of where it goes: the
// default SQLite file or a PostgreSQL database that several PCs share. A
// connection string's password is shown masked once entered.
#pragma once

#include <QDialog>
#include <string>

#include "history/store_target.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::ui {

// What `history --info` tells of a store, as lines for the dialog.
QString StoreFacts(const history::StoreTarget& target);

class HistorySettingsDialog : public QDialog {
  Q_OBJECT

 public:
  // `current`: where the window records now; `saved`: the connection string
  // chosen before ("" for the default file).
  HistorySettingsDialog(const history::StoreTarget& current, std::string saved,
                        QWidget* parent = nullptr);

  // Once accepted: the connection string chosen, "" for the default file.
  const std::string& choice() const { return connection_; }

  QRadioButton& defaultFile() { return *defaultFile_; }
  QRadioButton& postgres() { return *postgres_; }
  QLineEdit& connection() { return *field_; }
  QLabel& facts() { return *facts_; }
  QLabel& note() { return *note_; }
  QPushButton& checkButton() { return *check_; }
  QPushButton& okButton() { return *ok_; }

 private:
  void TakeField();
  void Check();
  void Save();

  std::string connection_;
  QLabel* facts_ = nullptr;
  QRadioButton* defaultFile_ = nullptr;
  QRadioButton* postgres_ = nullptr;
  QLineEdit* field_ = nullptr;
  QLabel* note_ = nullptr;
  QPushButton* check_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace tarvo::ui
