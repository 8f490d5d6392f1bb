// The strip under the log that shows, while an operation waits for longer
// than a moment, its progress text and the "Отмена" button that ends the
// wait. During a bulk pass it shows a bar instead of the text: operation n of
// the pass, with that operation's progress text. It keeps its place when
// hidden, so the window never changes size.
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QWidget>

namespace tarvo::ui {

class BusyStrip : public QWidget {
  Q_OBJECT

 public:
  explicit BusyStrip(QWidget* parent = nullptr);

  // The current operation's progress text: beside "Отмена", or on the bar
  // while a pass runs. An empty text (an operation has just ended) keeps
  // what a pass shows.
  void ShowProgress(const QString& text);
  // A pass of `total` operations begins: the bar and "Отмена" show at once.
  void StartPass(int total);
  // Operation `n` (from 1) of the pass begins; the bar shows it from its
  // next paint.
  void StepPass(int n);
  void Idle();
  // Sets "Отмена" in the language now shown.
  void RetranslateUi();

  QPushButton& cancelButton() { return *cancel_; }
  QProgressBar& passBar() { return *bar_; }
  QString progressText() const { return progress_->text(); }
  bool passRunning() const { return passTotal_ > 0; }

 signals:
  void cancelRequested();

 private:
  void ShowPassText();

  QStackedWidget* slot_;  // the text, or the bar in its place
  QLabel* progress_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  int passTotal_ = 0;
  QString passText_;
};

}  // namespace tarvo::ui
