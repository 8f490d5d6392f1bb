// Writes a PNG of every page of the main window into the folder named on the
// command line, at the scale the platform gives (QT_SCALE_FACTOR), named
// page-NN@Sx.png. scripts/screenshots runs it at scale 1 and 2.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTabBar>
#include <cmath>
#include <cstdio>

#include "link/device_link.h"
#include "link/serial_channel.h"
#include "ui/main_window.h"
#include "ui/window_layout.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: ui_screenshots FOLDER\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.exists() && !QDir().mkpath(folder.path())) {
    std::fprintf(stderr, "ui_screenshots: cannot make %s\n", argv[1]);
    return 1;
  }
  tarvo::link::SerialChannel channel;
  tarvo::link::DeviceLink link(channel);
  tarvo::ui::MainWindow window(channel, link);
  window.AppendLog("Connecting...   success.\r\nGetting APN...   ");
  window.show();
  const int pages = static_cast<int>(tarvo::ui::Pages().size());
  for (int page = 0; page < pages; ++page) {
    window.tabBar().setCurrentIndex(page);
    QApplication::processEvents();
    const QPixmap shot = window.grab();
    const long scale = std::lround(shot.devicePixelRatio());
    const QString name = QStringLiteral("page-%1@%2x.png").arg(page, 2, 10, QChar('0')).arg(scale);
    if (!shot.save(folder.filePath(name))) {
      std::fprintf(stderr, "ui_screenshots: cannot write %s\n", qPrintable(folder.filePath(name)));
      return 1;
    }
    std::printf("%s %dx%d\n", qPrintable(folder.filePath(name)), shot.width(), shot.height());
  }
  return 0;
}
