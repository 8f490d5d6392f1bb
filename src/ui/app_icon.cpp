/*
 * Renders the embedded SVG into an icon at seven square sizes and registers the program's name,
 * desktop entry and icon with Qt.
 */
#include "ui/app_icon.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace tarvo::ui {

QIcon AppIcon() {
  QSvgRenderer renderer(QStringLiteral(":/tarvoconfig.svg"));
  QIcon icon;
  // An unreadable resource gives an empty icon rather than failing.
  if (!renderer.isValid()) return icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

void SetApplicationIdentity() {
  QApplication::setApplicationName(QStringLiteral("tarvoConfig"));
  QApplication::setDesktopFileName(QStringLiteral("tarvoconfig"));
  QApplication::setWindowIcon(AppIcon());
}

}  // namespace tarvo::ui
