// The strip under the log that shows, while an operation waits for longer
// than a moment, its progress text and the "Отмена" button that ends the
// wait. It keeps its place when hidden, so the window never changes size.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace tarvo::ui {

class BusyStrip : public QWidget {
  Q_OBJECT

 public:
  explicit BusyStrip(QWidget* parent = nullptr);

  void ShowProgress(const QString& text);
  void Idle();
  QPushButton& cancelButton() { return *cancel_; }
  QString progressText() const { return progress_->text(); }

 signals:
  void cancelRequested();

 private:
  QLabel* progress_;
  QPushButton* cancel_;
};

}  // namespace tarvo::ui
