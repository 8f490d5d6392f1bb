#include "ui/typed_edit.h"

#include <QValidator>
#include <algorithm>

namespace tarvo::ui {

// Every change from the keyboard, a paste or a drop passes validate(); the
// validator finds the inserted part by comparing with the text before and
// applies the rules to that part alone, as a dialog edit does with what is
// typed into it.
class TypedEdit::RulesValidator : public QValidator {
 public:
  explicit RulesValidator(TypedEdit& edit) : QValidator(&edit), edit_(edit) {}

  State validate(QString& input, int& pos) const override {
    if (edit_.placing_) return Acceptable;
    const QString& before = edit_.lastText_;
    // The inserted part ends at the cursor; what follows it is unchanged.
    const qsizetype tail = input.size() - pos;
    if (tail < 0 || tail > before.size() || input.right(tail) != before.right(tail)) {
      return Acceptable;  // not an insertion we can place; leave it alone
    }
    qsizetype head = 0;
    const qsizetype headMax = std::min<qsizetype>(pos, before.size() - tail);
    while (head < headMax && input[head] == before[head]) ++head;
    QString inserted = input.mid(head, pos - head);
    if (inserted.isEmpty()) return Acceptable;  // a deletion

    const TypingRules& rules = edit_.rules_;
    if (rules.digitsOnly) inserted.removeIf([](QChar c) { return c < u'0' || c > u'9'; });
    if (rules.upperCase) inserted = inserted.toUpper();
    if (rules.limit > 0) {
      const qsizetype kept = input.size() - (pos - head);
      inserted.truncate(std::max<qsizetype>(0, rules.limit - kept));
    }
    QString result = input.left(head) + inserted + input.right(tail);
    if (result == before) return Invalid;  // nothing of the insertion survives: undo it
    input = result;
    pos = static_cast<int>(head + inserted.size());
    return Acceptable;
  }

 private:
  TypedEdit& edit_;
};

TypedEdit::TypedEdit(TypingRules rules, QWidget* parent) : QLineEdit(parent), rules_(rules) {
  setValidator(new RulesValidator(*this));
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { lastText_ = text; });
}

void TypedEdit::Place(const QString& text) {
  placing_ = true;
  setText(text);
  placing_ = false;
}

}  // namespace tarvo::ui
