// Writes PNGs of the window into the folder named on the command line, at the
// scale the platform gives (QT_SCALE_FACTOR) and in the language
// TARVOCONFIG_LANGUAGE names (Russian when it names none): every page
// (page-NN-LANG@Sx.png), the "Файл" menu, then, against the simulated device,
// the "Конфигурирование" menu once connected, a read of all settings under
// way with its progress bar, a page it filled, the port dialog and the about
// box, where the history is built the unit's history and the history
// settings, then a page with changes the device has not got and the
// comparison with the device. scripts/screenshots runs it at scale 1 and 2 in
// each language.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressBar>
#include <QSettings>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdio>

#include "link/device_link.h"
#include "link/serial_channel.h"
#include "ports/serial_ports.h"
#include "protocol/versions.h"
#include "sim/simulator.h"
#include "ui/about_box.h"
#include "ui/choose_port.h"
#include "ui/compare_dialog.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/menu_table.h"
#include "ui/port_dialog.h"
#include "ui/window_layout.h"
#ifdef TARVO_HISTORY
#include "history/recorder.h"
#include "ui/history_dialog.h"
#include "ui/history_settings_dialog.h"
#include "ui/window_history.h"
#endif

namespace {

// The language the pictures are taken in, for their names.
QString gLanguage;

bool Save(QWidget& widget, const QDir& folder, const QString& stem) {
  QApplication::processEvents();
  const QPixmap shot = widget.grab();
  const long scale = std::lround(shot.devicePixelRatio());
  const QString path =
      folder.filePath(QStringLiteral("%1-%2@%3x.png").arg(stem, gLanguage).arg(scale));
  if (!shot.save(path)) {
    std::fprintf(stderr, "ui_screenshots: cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s %dx%d\n", qPrintable(path), shot.width(), shot.height());
  return true;
}

template <typename Predicate>
bool WaitFor(Predicate done, int timeoutMs, const char* what) {
  if (QTest::qWaitFor(done, timeoutMs)) return true;
  std::fprintf(stderr, "ui_screenshots: %s took too long\n", what);
  return false;
}

}  // namespace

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
  // The person's own preferences are left alone.
  QTemporaryDir preferencesFolder;
  QSettings preferences(preferencesFolder.filePath(QStringLiteral("tarvoConfig.conf")),
                        QSettings::IniFormat);
  tarvo::ui::LanguageSwitch languages(preferences);
  const tarvo::ui::Language* asked =
      tarvo::ui::FindLanguage(qgetenv("TARVOCONFIG_LANGUAGE").toStdString());
  if (!languages.Apply(asked ? asked->code : tarvo::ui::kSourceLanguage)) {
    std::fprintf(stderr, "ui_screenshots: the translation cannot be loaded\n");
    return 1;
  }
  gLanguage = QString::fromUtf8(languages.current().data(),
                                static_cast<qsizetype>(languages.current().size()));

  using tarvo::ui::menu::kReadAll;
  tarvo::link::SerialChannel channel;
  tarvo::link::DeviceLink link(channel);
  tarvo::ui::MainWindow window(channel, link);
  window.OfferLanguages(languages);
  window.AppendLog("Connecting...   success.\r\nGetting APN...   ");
  window.show();
  const int pages = static_cast<int>(tarvo::ui::Pages().size());
  for (int page = 0; page < pages; ++page) {
    window.tabBar().setCurrentIndex(page);
    if (!Save(window, folder, QStringLiteral("page-%1").arg(page, 2, 10, QChar('0')))) return 1;
  }

  QMenu* file = window.menuBar()->actions().at(0)->menu();
  file->popup(window.mapToGlobal(QPoint(0, 0)));
  if (!Save(*file, folder, QStringLiteral("menu-file"))) return 1;
  file->hide();

  // The simulated device, paced so that a read of everything takes a while.
  std::string error;
  tarvo::sim::SimulatorOptions options;
  options.baud = 9600;
  options.behaviour.connectDelay = std::chrono::milliseconds(0);
  auto sim = tarvo::sim::Simulator::Start(std::move(options), error);
  if (!sim) {
    std::fprintf(stderr, "ui_screenshots: %s\n", error.c_str());
    return 1;
  }
#ifdef TARVO_HISTORY
  // The history in a folder of its own, delivered when shown.
  QTemporaryDir historyFolder;
  const tarvo::history::StoreTarget historyStore{
      tarvo::history::Engine::kSqlite, (historyFolder.path() + "/history.sqlite").toStdString()};
  tarvo::history::Recorder recorder(
      {.target = historyStore,
       .spoolPath = (historyFolder.path() + "/spool.sqlite").toStdString(),
       .deliverInBackground = false});
  tarvo::ui::WindowHistory history(recorder);
  window.RecordInto(history);
#endif
  window.tabBar().setCurrentIndex(2);
  if (!tarvo::ui::ConnectThroughPortDialog(window, sim->portPath()) ||
      !QTest::qWaitFor([&] { return !window.busy(); }, 10000)) {
    std::fprintf(stderr, "ui_screenshots: cannot connect to the simulated device\n");
    return 1;
  }
  QMenu* configure = window.menuBar()->actions().at(1)->menu();
  configure->popup(window.mapToGlobal(QPoint(0, 0)));
  if (!Save(*configure, folder, QStringLiteral("menu-connected"))) return 1;
  configure->hide();

  window.MenuAction(kReadAll)->trigger();
  if (!WaitFor(
          [&] {
            const QProgressBar& bar = window.busyStrip().passBar();
            return bar.value() >= 20 && bar.text().contains(QStringLiteral("Getting"));
          },
          20000, "the read") ||
      !Save(window, folder, QStringLiteral("read-all-running")))
    return 1;
  if (!WaitFor([&] { return !window.busy(); }, 30000, "the read") ||
      !Save(window, folder, QStringLiteral("read-all-done")))
    return 1;

  std::string portName;
  tarvo::ui::PortDialog dialog({channel, portName, window.form(),
                                [&] {
                                  return std::vector<tarvo::ports::SerialPort>{
                                      {sim->portPath(), "Simulated device"},
                                      {"/dev/ttyUSB0", "FT232R USB UART (serial A9XK3L2B)"}};
                                }},
                               nullptr, &window);
  dialog.show();
  if (!Save(dialog, folder, QStringLiteral("port-dialog"))) return 1;
  dialog.hide();

  tarvo::ui::AboutBox::PortWatch watch;
  auto versions = std::make_shared<tarvo::protocol::VersionsResult>();
  window.RunOperation([versions](tarvo::protocol::OperationContext& ctx) {
    *versions = tarvo::protocol::QueryVersions(ctx);
  });
  if (!WaitFor([&] { return !window.busy(); }, 10000, "the version queries")) return 1;
  tarvo::ui::AboutBox about(versions->labels, watch, &window);
  about.show();
  if (!Save(about, folder, QStringLiteral("about-box"))) return 1;
  about.hide();
#ifdef TARVO_HISTORY
  history.Deliver();
  tarvo::ui::HistoryDialog unit({history.UnitImei(), historyStore, window.form()}, &window);
  unit.Load();
  unit.events().selectRow(0);  // the read-all
  unit.show();
  if (!Save(unit, folder, QStringLiteral("device-history"))) return 1;
  unit.hide();
  tarvo::ui::HistorySettingsDialog settings(historyStore, "postgresql://desk:secret@db/history",
                                            &window);
  settings.show();
  if (!Save(settings, folder, QStringLiteral("history-settings"))) return 1;
#endif

  // Two settings changed on the data page, one on the voice page.
  window.tabBar().setCurrentIndex(2);
  qobject_cast<QLineEdit*>(window.Control(1107))->setText(QStringLiteral("90"));
  qobject_cast<QLineEdit*>(window.Control(1112))->setText(QStringLiteral("changed"));
  qobject_cast<QLineEdit*>(window.Control(1012))->setText(QStringLiteral("1"));
  window.ShowChanges();
  if (!Save(window, folder, QStringLiteral("changes-marked"))) return 1;

  auto device = std::make_shared<tarvo::protocol::MemoryForm>();
  std::vector<tarvo::protocol::Outcome> reads;
  window.ReadDevice(device, [&reads](const std::vector<tarvo::protocol::Outcome>& outcomes) {
    reads = outcomes;
  });
  if (!WaitFor([&] { return !window.busy(); }, 30000, "the comparison's read")) return 1;
  tarvo::ui::CompareDialog compare(window, *device, reads);
  compare.show();
  if (!Save(compare, folder, QStringLiteral("compare-dialog"))) return 1;
  return 0;
}
