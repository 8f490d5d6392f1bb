// Holds back the person's input to a window while an operation runs, without
// disabling anything (short operations would make the controls flicker):
// clicks, keys, wheel turns and shortcuts aimed at the window are dropped,
// except those for the one widget that may still act (the cancel button).
// Painting, timers and everything else go on as usual.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tarvo::ui {

class InputHold : public QObject {
  Q_OBJECT

 public:
  InputHold(QWidget& window, QWidget& exempt);
  ~InputHold() override;

  void SetHolding(bool holding) { holding_ = holding; }
  bool holding() const { return holding_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  QPointer<QWidget> exempt_;
  bool holding_ = false;
};

}  // namespace tarvo::ui
