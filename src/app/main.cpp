// tarvoConfig: the window program. The link to the device (one serial
// channel, one frame decoder delivering to the transaction) lives as long as
// the window; the program keeps nothing once it ends.
#include <QApplication>
#include <QCommandLineParser>
#include <QSettings>
#include <cstdio>
#include <optional>

#ifdef TARVO_HISTORY
#include "history/recorder.h"
#include "ui/history_menu.h"
#include "ui/history_store_choice.h"
#include "ui/station_menu.h"
#endif
#include "link/device_link.h"
#include "link/serial_channel.h"
#include "ports/virtual_port_folder.h"
#include "ui/app_icon.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/port_watcher.h"
#include "ui/preferences.h"
#include "ui/window_history.h"

namespace {

constexpr int kUsageError = 2;

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

// The command line is read after QApplication has taken its own options
// (-platform, -style and the like); what is left must be ours. nullopt: go
// on and show the window (with the file to open in `file`, if one is
// named); otherwise the exit status.
std::optional<int> AnswerCommandLine(const QStringList& arguments, QString& file) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Configures the wearable safety device over its serial port: reads and writes\n"
      "every setting, runs the hardware tests, sets the log flags and shows the module\n"
      "versions. The port is chosen in the window. tarvoconfig-cli runs the operations\n"
      "without a window; tarvo-sim stands in for a device."));
  parser.addPositionalArgument(
      QStringLiteral("FILE"),
      QStringLiteral("a configuration file to open at start (a profile, as tarvoconfig-cli "
                     "read writes one); nothing is sent to a device"),
      QStringLiteral("[FILE]"));
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  if (!parser.parse(arguments)) {
    Print(stderr,
          QStringLiteral("tarvoconfig: %1 (see tarvoconfig --help)\n").arg(parser.errorText()));
    return kUsageError;
  }
  if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
    // Named as it is installed, not by the path it was started from: the
    // manual page is made from this text.
    QString text = parser.helpText();
    const QString usage = QStringLiteral("Usage: ") + arguments.value(0);
    if (text.startsWith(usage)) text.replace(0, usage.size(), QStringLiteral("Usage: tarvoconfig"));
    Print(stdout, text);
    return 0;
  }
  if (parser.isSet(version)) {
    Print(stdout, QStringLiteral("tarvoconfig %1\n").arg(QApplication::applicationVersion()));
    return 0;
  }
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) {
    Print(stderr, QStringLiteral("tarvoconfig: unknown argument %1 (see tarvoconfig --help)\n")
                      .arg(files.at(1)));
    return kUsageError;
  }
  if (!files.isEmpty()) file = files.front();
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tarvo::ui::SetApplicationIdentity();
  QApplication::setApplicationVersion(QStringLiteral(TARVO_VERSION));
  // The command line is answered in English whatever the language.
  QString file;
  if (const auto status = AnswerCommandLine(QApplication::arguments(), file)) return *status;

  const auto preferences = tarvo::ui::OpenPreferences();
  tarvo::ui::LanguageSwitch languages(*preferences);
  languages.Apply(
      tarvo::ui::StartLanguage(*preferences, qgetenv("TARVOCONFIG_LANGUAGE"), QLocale::system()));

#ifdef TARVO_HISTORY
  // The device history, in the store TARVOCONFIG_DB names, else the one
  // chosen in "Настройки истории...", else the default file; both outlive the
  // window.
  tarvo::history::Recorder recorder({.target = tarvo::ui::WindowStoreTarget(*preferences)});
  tarvo::ui::WindowHistory history(recorder);
#endif
  tarvo::link::SerialChannel channel;
  tarvo::link::DeviceLink link(channel);
  tarvo::ui::MainWindow window(channel, link);
  window.OfferLanguages(languages);
#ifdef TARVO_HISTORY
  window.RecordInto(history);
  new tarvo::ui::HistoryMenu(window, history);  // the window owns it
  new tarvo::ui::StationMenu(window);           // the window owns it
#endif
  // Adapters plugged in or pulled out, simulators started or stopped: the
  // port dialog lists them, and the window asks whether its port is still
  // there (between operations).
  tarvo::ui::PortWatcher ports(window, tarvo::ports::VirtualPortFolder());

  // The files opened and saved last, kept with the other preferences.
  window.KeepRecentFiles(*preferences);

  window.show();
  // Opened once the window shows, so that a file with problems has the
  // window to show them over.
  if (!file.isEmpty()) {
    QMetaObject::invokeMethod(
        &window, [&window, file] { window.OpenConfigurationFile(file); }, Qt::QueuedConnection);
  }
  QApplication::exec();
  return 0;
}
