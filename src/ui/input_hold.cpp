/*
 * Installs itself as an application-wide event filter for its whole lifetime, so every event in
 * the program reaches eventFilter. While holding is set, input events aimed at widgets of the
 * given window are swallowed, except those for the exempt widget or any widget inside it.
 */
#include "ui/input_hold.h"

#include <QApplication>
#include <QEvent>

namespace tarvo::ui {
namespace {

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
      return true;
    default:
      return false;
  }
}

}  // namespace

InputHold::InputHold(QWidget& window, QWidget& exempt)
    : QObject(&window), window_(window), exempt_(&exempt) {
  qApp->installEventFilter(this);
}

InputHold::~InputHold() {
  qApp->removeEventFilter(this);
}

bool InputHold::eventFilter(QObject* watched, QEvent* event) {
  if (!holding_ || !IsInput(event->type())) return false;
  const auto* widget = qobject_cast<QWidget*>(watched);
  // A target that is not a widget, or a widget of another top-level window such as a dialog, is
  // let through untouched.
  if (!widget || widget->window() != &window_) return false;
  return widget != exempt_ && !(exempt_ && exempt_->isAncestorOf(widget));
}

}  // namespace tarvo::ui
