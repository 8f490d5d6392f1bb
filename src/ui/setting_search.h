// The search field above the pages: as a person types, it offers the inputs
// whose caption or profile key holds the text; Enter or a click on an offer
// shows that input's page and puts the focus in it.
#pragma once

#include <QLineEdit>
#include <functional>

#include "protocol/form.h"

class QCompleter;
class QStandardItemModel;

namespace tarvo::ui {

class SettingSearch : public QLineEdit {
  Q_OBJECT

 public:
  explicit SettingSearch(std::function<void(protocol::ControlId)> show, QWidget* parent = nullptr);

  // The inputs the text matches, in page order.
  static std::vector<protocol::ControlId> Matches(const QString& text);

  // The placeholder and the offers in the language shown; again on a
  // change of language.
  void ShowTexts();

 private:
  void Go();

  std::function<void(protocol::ControlId)> show_;
  QStandardItemModel* model_;
  QCompleter* completer_;
};

}  // namespace tarvo::ui
