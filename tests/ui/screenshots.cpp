// Writes PNGs of the window into the folder named on the command line, at the
// scale the platform gives (QT_SCALE_FACTOR): every page (page-NN@Sx.png),
// then, against the simulated device, the "Конфигурирование" menu once
// connected, a read of all settings under way with its progress bar, a page
// it filled, the port dialog and the about box, and, where the history is
// built, the unit's history and the history settings. scripts/screenshots
// runs it at scale 1 and 2.
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressBar>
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

bool Save(QWidget& widget, const QDir& folder, const QString& stem) {
  QApplication::processEvents();
  const QPixmap shot = widget.grab();
  const long scale = std::lround(shot.devicePixelRatio());
  const QString path = folder.filePath(QStringLiteral("%1@%2x.png").arg(stem).arg(scale));
  if (!shot.save(path)) {
    std::fprintf(stderr, "ui_screenshots: cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s %dx%d\n", qPrintable(path), shot.width(), shot.height());
  return true;
}

// QTest::qWaitFor keeps the event loop running until `done` holds or `timeoutMs` passes, so
// signals and replies are still handled while it waits; `what` only names the wait in the stderr
// message.
template <typename Predicate>
bool WaitFor(Predicate done, int timeoutMs, const char* what) {
  if (QTest::qWaitFor(done, timeoutMs)) return true;
  std::fprintf(stderr, "ui_screenshots: %s took too long\n", what);
  return false;
}

}  // namespace

// Exit codes: 2 for a wrong argument count, 1 for any failure to connect, wait or write, and 0
// once every shot is saved.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: ui_screenshots FOLDER\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  // mkpath runs only when the folder is missing, so an existing folder is reused and its files are
  // overwritten shot by shot.
  if (!folder.exists() && !QDir().mkpath(folder.path())) {
    std::fprintf(stderr, "ui_screenshots: cannot make %s\n", argv[1]);
    return 1;
  }
  using tarvo::ui::menu::kReadAll;
  tarvo::link::SerialChannel channel;
  tarvo::link::DeviceLink link(channel);
  tarvo::ui::MainWindow window(channel, link);
  // The log gets text up front so the page shots show a filled log and not an empty one.
  window.AppendLog("Connecting...   success.\r\nGetting APN...   ");
  window.show();
  const int pages = static_cast<int>(tarvo::ui::Pages().size());
  for (int page = 0; page < pages; ++page) {
    window.tabBar().setCurrentIndex(page);
    // The page number is padded to two digits, so page 3 is saved as "page-03".
    if (!Save(window, folder, QStringLiteral("page-%1").arg(page, 2, 10, QChar('0')))) return 1;
  }

  // The simulated device, paced so that a read of everything takes a while.
  std::string error;
  tarvo::sim::SimulatorOptions options;
  // At 9600 baud a read of everything is slow enough for the progress shot below to be caught
  // mid-read. With no connect delay, the connect is not held back.
  options.baud = 9600;
  options.behaviour.connectDelay = std::chrono::milliseconds(0);
  auto sim = tarvo::sim::Simulator::Start(std::move(options), error);
  // Start returns null on failure and leaves the reason in `error`.
  if (!sim) {
    std::fprintf(stderr, "ui_screenshots: %s\n", error.c_str());
    return 1;
  }
#ifdef TARVO_HISTORY
  // The history in a folder of its own, delivered when shown.
  QTemporaryDir historyFolder;
  const tarvo::history::StoreTarget historyStore{
      tarvo::history::Engine::kSqlite, (historyFolder.path() + "/history.sqlite").toStdString()};
  // With background delivery off, recorded events reach the store only when Deliver is called
  // after the about box, so the history dialog reads a complete history.
  tarvo::history::Recorder recorder(
      {.target = historyStore,
       .spoolPath = (historyFolder.path() + "/spool.sqlite").toStdString(),
       .deliverInBackground = false});
  tarvo::ui::WindowHistory history(recorder);
  window.RecordInto(history);
#endif
  // Tab 2 is chosen before connecting, so the later shots of the window all show that page.
  window.tabBar().setCurrentIndex(2);
  // Both a refused connect and a connect still busy after 10 s end the run with the same message.
  if (!tarvo::ui::ConnectThroughPortDialog(window, sim->portPath()) ||
      !QTest::qWaitFor([&] { return !window.busy(); }, 10000)) {
    std::fprintf(stderr, "ui_screenshots: cannot connect to the simulated device\n");
    return 1;
  }
  // The second menu-bar action's menu is shown as a popup at the window's top left, grabbed, and
  // then hidden so it does not cover later shots.
  QMenu* configure = window.menuBar()->actions().at(1)->menu();
  configure->popup(window.mapToGlobal(QPoint(0, 0)));
  if (!Save(*configure, folder, QStringLiteral("menu-connected"))) return 1;
  configure->hide();

  window.MenuAction(kReadAll)->trigger();
  // The shot is taken only once the pass bar is at 20 or more and its text says "Getting", so the
  // picture shows a read under way with visible progress. The wait is up to 20 s, then up to 30 s
  // for the read to finish.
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
  // The dialog gets a fixed lister with two entries, the simulator's port first, so its list does
  // not depend on the ports of the machine taking the shots.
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
  // The result lives in a shared_ptr that the operation's lambda captures by value. It is read
  // only after the window stops being busy, so the queries have filled it by then.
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
  // The dialog reads the store for the unit the window recorded, after Deliver has written the
  // spooled events into it.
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
  return 0;
}
