// Drives a dialog that the code under test shows with exec(): a timer polls
// for the first modal dialog of the kind asked for and acts on it from inside
// that dialog's own event loop, so the test never blocks.
//
//   ModalDriver<PortDialog> driver([&](PortDialog& dialog) { dialog.OpenSelected(); });
//   window.MenuAction(menu::kSelectPort)->trigger();  // returns when the dialog has ended
//   EXPECT_TRUE(driver.seen());
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

namespace tarvo::ui {

template <typename Dialog>
class ModalDriver {
 public:
  explicit ModalDriver(std::function<void(Dialog&)> act) : act_(std::move(act)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      poll_.stop();
      seen_ = true;
      act_(*dialog);
    });
    poll_.start(5);
  }

  bool seen() const { return seen_; }

 private:
  std::function<void(Dialog&)> act_;
  QTimer poll_;
  bool seen_ = false;
};

}  // namespace tarvo::ui
