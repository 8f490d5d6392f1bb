// The files a person opened or saved last, newest first, kept in the
// program's settings and offered under "Файл → Последние файлы".
#pragma once

#include <QMenu>
#include <QSettings>
#include <QStringList>
#include <functional>

namespace tarvo::ui {

class RecentFiles {
 public:
  static constexpr int kKept = 8;

  // Fills `menu` (the item's own submenu, enabled while it lists a file);
  // `open` is called with the file picked.
  RecentFiles(QSettings& settings, QAction& item, std::function<void(const QString&)> open);

  void Add(const QString& path);
  QStringList files() const;

 private:
  void Show();

  QSettings& settings_;
  QAction& item_;
  std::function<void(const QString&)> open_;
};

}  // namespace tarvo::ui
