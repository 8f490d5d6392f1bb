#include "ui/recent_files.h"

#include <QDir>

namespace tarvo::ui {
namespace {
const QString kKey = QStringLiteral("recentFiles");
}  // namespace

RecentFiles::RecentFiles(QSettings& settings, QAction& item,
                         std::function<void(const QString&)> open)
    : settings_(settings), item_(item), open_(std::move(open)) {
  Show();
}

QStringList RecentFiles::files() const {
  return settings_.value(kKey).toStringList();
}

void RecentFiles::Add(const QString& path) {
  QStringList list = files();
  list.removeAll(path);
  list.prepend(path);
  while (list.size() > kKept) list.removeLast();
  settings_.setValue(kKey, list);
  Show();
}

void RecentFiles::Show() {
  QMenu* menu = item_.menu();
  if (!menu) return;
  // A pick opens the file, which rebuilds this list from inside the picked
  // item's own signal: the old items go once that has returned.
  for (QAction* old : menu->actions()) {
    menu->removeAction(old);
    old->deleteLater();
  }
  const QStringList list = files();
  int n = 0;
  for (const QString& path : list) {
    // "&1 name" for the access key; the whole path in the tooltip.
    QAction* action =
        menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(QDir::toNativeSeparators(path)));
    QObject::connect(action, &QAction::triggered, menu, [this, path] { open_(path); });
  }
  item_.setEnabled(!list.isEmpty());
}

}  // namespace tarvo::ui
