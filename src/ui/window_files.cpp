// The window's configuration files: "Открыть", "Сохранить как...", the
// recent files, and the question on exit while changes are unsaved.
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "ui/configuration_file.h"
#include "ui/main_window.h"
#include "ui/recent_files.h"

namespace tarvo::ui {
namespace {

// What the file dialogs offer.
QString ConfigurationFilter() {
  // Gives two filter entries separated by ";;"; the dialogs start on the first one, the JSON
  // files.
  return QCoreApplication::translate("MainWindow", "Конфигурация (*.json);;Все файлы (*)");
}

}  // namespace

// Returns the problems found, which are empty on success. While busy, it returns one message
// without logging or opening anything. With quiet set, the problems are only returned and no
// warning box is shown. ShowChanges runs whether or not the open succeeded.
std::vector<std::string> MainWindow::OpenConfigurationFile(const QString& path, bool quiet) {
  if (busy()) return {tr("Идёт операция").toStdString()};
  const std::string file = path.toStdString();
  // The log line is left open with trailing spaces so that "success." or "error." ends the same
  // line.
  AppendLog("Opening configuration " + file + "...   ");
  const auto problems = OpenConfiguration(file, form_);
  AppendLog(problems.empty() ? "success.\r\n" : "error.\r\n");
  if (!problems.empty() && !quiet) {
    QStringList lines;
    for (const auto& problem : problems) lines << QString::fromStdString(problem);
    QMessageBox box(QMessageBox::Warning, tr("Открыть"),
                    tr("Файл %1 не открыт: ничего не изменено.").arg(path), QMessageBox::Ok, this);
    box.setInformativeText(lines.join('\n'));
    box.exec();
  }
  // Only a file that opened becomes the start folder and joins the recent files.
  if (problems.empty()) RememberFile(path);
  ShowChanges();
  return problems;
}

// Returns false when busy or when the save fails; the failure's text is shown in a warning. The
// file is written from controls_ and auxDevices_, not from form_.
bool MainWindow::SaveConfigurationFile(const QString& path) {
  if (busy()) return false;
  const std::string file = path.toStdString();
  AppendLog("Saving configuration " + file + "...   ");
  const auto saved = SaveConfiguration(file, controls_, auxDevices_);
  AppendLog(saved ? "success.\r\n" : "error.\r\n");
  if (!saved) {
    QMessageBox::warning(this, tr("Сохранить как"), QString::fromStdString(saved.error()));
    return false;
  }
  RememberFile(path);
  return true;
}

void MainWindow::AskToOpen() {
  if (busy()) return;
  const QString path =
      QFileDialog::getOpenFileName(this, tr("Открыть"), lastFolder_, ConfigurationFilter());
  // A cancelled dialog gives an empty path, and nothing is opened.
  if (!path.isEmpty()) OpenConfigurationFile(path);
}

void MainWindow::AskToSave() {
  if (busy()) return;
  QString path =
      QFileDialog::getSaveFileName(this, tr("Сохранить как"), lastFolder_, ConfigurationFilter());
  if (path.isEmpty()) return;
  // A name without a suffix gets one: "setup" becomes "setup.json", while "setup.txt" stays as
  // typed.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".json");
  SaveConfigurationFile(path);
}

// lastFolder_ is where the next file dialog starts. recentFiles_ stays null until KeepRecentFiles
// has run, so the list is skipped before then.
void MainWindow::RememberFile(const QString& path) {
  lastFolder_ = QFileInfo(path).absolutePath();
  if (recentFiles_) recentFiles_->Add(QFileInfo(path).absoluteFilePath());
}

// Returns true when the window may close. With no changes it closes without asking; Cancel, Escape
// or a cancelled file dialog keep it open; "Не сохранять" closes it; a failed or busy save keeps
// it open.
bool MainWindow::SettleChangesBeforeExit() {
  if (changed_.empty()) return true;
  QMessageBox box(QMessageBox::Question, tr("Выход"), tr("Сохранить изменения в файл?"),
                  QMessageBox::NoButton, this);
  box.setObjectName(QStringLiteral("saveBeforeExit"));
  QPushButton* save = box.addButton(tr("Сохранить"), QMessageBox::AcceptRole);
  box.addButton(tr("Не сохранять"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(tr("Отмена"), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  // clickedButton() is null when the box was closed without pressing a button; that is treated as
  // Cancel.
  if (box.clickedButton() == cancel || !box.clickedButton()) return false;
  // Here only "Не сохранять" is left.
  if (box.clickedButton() != save) return true;
  QString path =
      QFileDialog::getSaveFileName(this, tr("Сохранить как"), lastFolder_, ConfigurationFilter());
  if (path.isEmpty()) return false;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".json");
  return SaveConfigurationFile(path);
}

// A second call replaces the earlier list. Picking an entry opens it with quiet at its default.
void MainWindow::KeepRecentFiles(QSettings& settings) {
  recentFiles_ =
      std::make_unique<RecentFiles>(settings, *MenuAction(menu::kRecentFiles),
                                    [this](const QString& path) { OpenConfigurationFile(path); });
}

}  // namespace tarvo::ui
