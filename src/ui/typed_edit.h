// An edit whose typing rules bind the person at the keyboard only: a limit on
// the number of characters, digits only, letters turned upper case. Text an
// operation places goes in whole, however long, and the rules do not touch
// it; the person can still delete from it but not add past the limit.
#pragma once

#include <QLineEdit>
#include <QString>

namespace tarvo::ui {

struct TypingRules {
  int limit = 0;  // 0: no limit
  bool digitsOnly = false;
  bool upperCase = false;
};

class TypedEdit : public QLineEdit {
  Q_OBJECT

 public:
  TypedEdit(TypingRules rules, QWidget* parent = nullptr);

  // Puts text in as an operation does: no typing rule applies.
  void Place(const QString& text);

  const TypingRules& rules() const { return rules_; }

 private:
  class RulesValidator;

  TypingRules rules_;
  bool placing_ = false;
  // The text before the change being validated: what the person adds is the
  // difference.
  QString lastText_;
};

}  // namespace tarvo::ui
