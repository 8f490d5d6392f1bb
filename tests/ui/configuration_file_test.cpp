// Configuration files in the window, against the simulated device: opening
// sends nothing and takes no information, a file with problems changes
// nothing, a saved file opens to the same controls and is the command line's
// file byte for byte; the marks of what the device has not got, "Записать
// изменённые" with a value that does not take, and the question on exit.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTest>

#include <QFileDialog>

#include "profile/profile_keys.h"
#include "protocol/control_ids.h"
#include "ui/control_snapshot.h"
#include "ui/device_fixture.h"
#include "ui/input_places.h"
#include "ui/menu_table.h"
#include "ui/modal_driver.h"
#include "ui/setting_search.h"

namespace tarvo::ui {
namespace {

namespace ctl = protocol::ctl;
using sim::Fault;
using sim::FaultKind;

constexpr protocol::ControlId kDataPeriodLabel = 1106;
constexpr protocol::ControlId kApnLabel = 1111;
constexpr int kDataPage = 2;

std::string OpeningLine(const std::string& path, const std::string& outcome) {
  return "Opening configuration " + path + "...   " + outcome + ".\r\n";
}

// Every control's value (but the information a file never gives), for
// comparing two states of the window.
std::string ControlValues(const MainWindow& window) {
  const protocol::MemoryForm form = ControlSnapshot(window.controls());
  std::string values;
  for (const auto& control : protocol::ControlInventory()) {
    if (const auto* setting = profile::SettingOf(control); setting && setting->information()) {
      continue;
    }
    values += std::to_string(control.id) + "=" + form.Text(control.id) + "/" +
              std::to_string(form.IsChecked(control.id)) + "/" +
              std::to_string(form.Selection(control.id)) + "\n";
  }
  return values;
}

class ConfigurationFileTest : public CountedDeviceTest {
 protected:
  QLineEdit& Edit(protocol::ControlId id) { return Get<QLineEdit>(id); }
  bool Bold(protocol::ControlId id) { return window.Control(id)->font().bold(); }
  // What a person's typing leaves: the marks follow once the events of the
  // moment have run.
  void Type(protocol::ControlId id, const QString& text) {
    Edit(id).setText(text);
    QCoreApplication::processEvents();
  }
};

TEST_F(ConfigurationFileTest, OpeningPutsTheFileIntoTheControlsAndSendsNothing) {
  const std::string path = File("offline.json");
  Write(path, R"({"format": "tarvoconfig-profile", "version": 1,
                  "data": {"period_s": 90, "apn": "net"},
                  "voice": {"imei": "123456789012345"},
                  "lora": {"band": "EU863-870"}})");
  for (const bool connected : {false, true}) {
    SCOPED_TRACE(connected ? "connected" : "no connection");
    if (connected) Connect();
    Edit(ctl::kApn).setText("old");
    Edit(ctl::kMqttBroker).setText("kept");
    const int before = requests.load();
    const std::size_t mark = window.LogText().size();
    EXPECT_TRUE(window.OpenConfigurationFile(QString::fromStdString(path)).empty());
    EXPECT_EQ(LogSince(mark), OpeningLine(path, "success"));
    EXPECT_EQ(Edit(ctl::kDataPeriod).text(), "90");
    EXPECT_EQ(Edit(ctl::kApn).text(), "net");
    EXPECT_EQ(Get<QComboBox>(ctl::kLoraBand).currentText(), "EU863-870");
    EXPECT_EQ(Edit(ctl::kMqttBroker).text(), "kept") << "a key the file does not hold";
    EXPECT_EQ(Edit(ctl::kImei).text(), "") << "information is not taken from a file";
    EXPECT_EQ(requests.load(), before);
  }
}

TEST_F(ConfigurationFileTest, AFileWithProblemsChangesNothingAndNamesEveryProblem) {
  const std::string path = File("bad.json");
  Write(path, R"({"format": "tarvoconfig-profile", "version": 1,
                  "data": {"period_s": 181, "apn": "fine"}, "mqtt": {"port": "80"}})");
  Edit(ctl::kDataPeriod).setText("60");
  const std::string before = ControlValues(window);
  const std::size_t mark = window.LogText().size();
  const auto problems = window.OpenConfigurationFile(QString::fromStdString(path), true);
  EXPECT_EQ(LogSince(mark), OpeningLine(path, "error"));
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "data.period_s: 181 is out of range: 10 to 180");
  EXPECT_TRUE(problems[1].starts_with("mqtt.port: ")) << problems[1];
  EXPECT_EQ(ControlValues(window), before);

  // Shown to a person as one message listing them all.
  QString shown;
  ModalDriver<QMessageBox> driver([&shown](QMessageBox& box) {
    shown = box.informativeText();
    box.accept();
  });
  window.OpenConfigurationFile(QString::fromStdString(path));
  EXPECT_TRUE(driver.seen());
  EXPECT_EQ(shown.count('\n'), 1) << shown.toStdString();
  EXPECT_TRUE(shown.contains("data.period_s: 181 is out of range: 10 to 180"));
}

TEST_F(ConfigurationFileTest, ASavedFileOpensToTheSameControlsAndIsTheCommandLinesFile) {
  Connect();
  Trigger(menu::kReadAll);
  const std::string fromWindow = File("window.json");
  const std::size_t mark = window.LogText().size();
  ASSERT_TRUE(window.SaveConfigurationFile(QString::fromStdString(fromWindow)));
  EXPECT_EQ(LogSince(mark), "Saving configuration " + fromWindow + "...   success.\r\n");

  // The command line reads the same device into its own file.
  Trigger(menu::kDisconnect);
  const std::string fromCli = File("cli.json");
  QProcess cli;
  cli.start(TARVO_CLI_PROGRAM, {"read", "--port", QString::fromStdString(sim->portPath()), "-o",
                                QString::fromStdString(fromCli)});
  ASSERT_TRUE(cli.waitForFinished(30000));
  ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  EXPECT_EQ(Contents(fromWindow), Contents(fromCli));

  const std::string values = ControlValues(window);
  window.MenuAction(menu::kClear)->trigger();
  ASSERT_TRUE(window.OpenConfigurationFile(QString::fromStdString(fromWindow)).empty());
  EXPECT_EQ(ControlValues(window), values);

  // Controls with no value are saved as no value, and come back so.
  window.MenuAction(menu::kClear)->trigger();
  Edit(ctl::kDataPeriod).setText("");
  const std::string empty = File("empty.json");
  ASSERT_TRUE(window.SaveConfigurationFile(QString::fromStdString(empty)));
  EXPECT_NE(Contents(empty).find("\"period_s\": null"), std::string::npos);
  ASSERT_TRUE(window.OpenConfigurationFile(QString::fromStdString(empty)).empty());
}

TEST_F(ConfigurationFileTest, ControlsThatDifferFromTheDeviceAreMarked) {
  EXPECT_EQ(window.connectionStatus().text(), "Не подключено");
  Type(ctl::kDataPeriod, "90");
  EXPECT_FALSE(Bold(kDataPeriodLabel)) << "never read, so nothing to differ from";
  Connect();
  EXPECT_TRUE(window.connectionStatus().text().startsWith(QString::fromStdString(sim->portPath())));
  Trigger(menu::kReadAll);
  const QString period = Edit(ctl::kDataPeriod).text();
  EXPECT_TRUE(window.changedSettings().empty());
  EXPECT_FALSE(window.MenuAction(menu::kWriteChanged)->isEnabled());

  Type(ctl::kDataPeriod, "90");
  Type(ctl::kApn, "changed");
  EXPECT_TRUE(Bold(kDataPeriodLabel));
  EXPECT_TRUE(Bold(kApnLabel));
  EXPECT_EQ(window.Control(kDataPeriodLabel)->toolTip(), "На устройстве: " + period);
  EXPECT_EQ(window.tabBar().tabText(kDataPage), "Данные •");
  EXPECT_EQ(window.tabBar().tabText(0), "Общее");
  EXPECT_EQ(window.changesStatus().text(), "Изменено: 2");
  EXPECT_TRUE(window.MenuAction(menu::kWriteChanged)->isEnabled());

  // Typed back, the mark goes; "Установить" acknowledged takes it away too.
  Type(ctl::kApn, "internet");
  EXPECT_FALSE(Bold(kApnLabel));
  ASSERT_TRUE(window.RunButton(1109));
  ASSERT_TRUE(WaitIdle());
  EXPECT_FALSE(Bold(kDataPeriodLabel));
  EXPECT_EQ(window.tabBar().tabText(kDataPage), "Данные");
  EXPECT_EQ(window.changesStatus().text(), "");

  Type(ctl::kApn, "again");
  window.MenuAction(menu::kClear)->trigger();
  EXPECT_FALSE(Bold(kApnLabel)) << "Очистить clears the marks with the values";
  EXPECT_TRUE(window.changedSettings().empty());
}

TEST_F(ConfigurationFileTest, AValueAWriteWouldNotSendIsNoChange) {
  sim->UpdateState([](sim::DeviceState& state) { state.immobility.enabled = false; });
  Connect();
  Trigger(menu::kReadAll);
  const InputPlace* t1 = PlaceOf(ctl::kImmobilityT1);
  ASSERT_NE(t1, nullptr);
  // The time of an event that is off stays as the device has it.
  Type(ctl::kImmobilityT1, "1234");
  EXPECT_FALSE(Bold(t1->label));
  EXPECT_TRUE(window.changedSettings().empty());
  EXPECT_FALSE(window.MenuAction(menu::kWriteChanged)->isEnabled());
  // Switched on, the event would send it.
  Get<QCheckBox>(ctl::kImmobilityEnable).setChecked(true);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Bold(t1->label));
  EXPECT_EQ(window.changesStatus().text(), "Изменено: 1");
}

TEST_F(ConfigurationFileTest, WhatWasKnownOfTheDeviceGoesWithItsConnection) {
  for (const bool unplugged : {false, true}) {
    SCOPED_TRACE(unplugged ? "port lost" : "disconnected");
    Connect();
    Trigger(menu::kReadAll);
    Type(ctl::kApn, "changed");
    ASSERT_EQ(window.changesStatus().text(), "Изменено: 1");
    ASSERT_TRUE(window.connectionStatus().text().contains("IMEI"));
    if (unplugged) {
      window.SetPortPresenceCheck([](const std::string&) { return false; });
      window.deviceChanges().Notify();
      window.SetPortPresenceCheck([](const std::string&) { return true; });
    } else {
      Trigger(menu::kDisconnect);
    }
    const auto forgotten = [this] {
      EXPECT_TRUE(window.changedSettings().empty());
      EXPECT_EQ(window.changesStatus().text(), "");
      EXPECT_FALSE(Bold(kApnLabel));
      EXPECT_FALSE(window.MenuAction(menu::kWriteChanged)->isEnabled());
      EXPECT_FALSE(window.connectionStatus().text().contains("IMEI"))
          << window.connectionStatus().text().toStdString();
    };
    forgotten();
    // Connected again (another unit, for all the window can tell).
    Connect();
    forgotten();
    Trigger(menu::kDisconnect);
  }
}

TEST_F(ConfigurationFileTest, WriteChangedWritesOnlyTheMarkedSettingsAndNamesWhatDidNotTake) {
  Connect();
  Trigger(menu::kReadAll);
  const std::string period = Edit(ctl::kDataPeriod).text().toStdString();
  Type(ctl::kDataPeriod, "90");
  Type(ctl::kApn, "changed");
  sim->faults().Add(link::CommandCode{0x0205}, Fault{FaultKind::kForget});

  QString summary;
  bool idle = false;
  ModalDriver<QMessageBox> driver([this, &summary, &idle](QMessageBox& box) {
    summary = box.text() + "\n" + box.informativeText();
    idle = !window.busy() && window.cursor().shape() != Qt::WaitCursor;
    box.accept();
  });
  const std::size_t mark = window.LogText().size();
  Trigger(menu::kWriteChanged);
  QTest::qWait(0);
  EXPECT_TRUE(driver.seen());
  EXPECT_TRUE(idle) << "the result is shown once the write has ended";
  EXPECT_EQ(LogSince(mark),
            "Setting data period...   success.\r\n"
            "Setting APN...   success.\r\n"
            "Getting data period...   success.\r\n"
            "Getting APN...   success.\r\n"
            "took: data.apn\r\n"
            "did not take: data.period_s: " +
                period +
                " \xE2\x86\x92 90\r\n"
                "2 of 2 settings written, 1 of them did not take\r\n");
  EXPECT_TRUE(summary.contains("Записано: 1 из 2")) << summary.toStdString();
  EXPECT_TRUE(summary.contains("не принято: data.period_s: " + QString::fromStdString(period)))
      << summary.toStdString();
  // The one that took is no longer marked; the one that did not still is.
  EXPECT_FALSE(Bold(kApnLabel));
  EXPECT_TRUE(Bold(kDataPeriodLabel));
  EXPECT_EQ(window.changesStatus().text(), "Изменено: 1");
}

TEST_F(ConfigurationFileTest, WriteChangedCancelledDuringItsReadBackSaysSoOnce) {
  // "Отмена" pressed while the device keeps the read-back waiting.
  onTrace = [this](std::string_view line) {
    if (line.find("fault noreply") != std::string_view::npos) channel.RequestCancel();
  };
  Connect();
  Trigger(menu::kReadAll);
  Type(ctl::kApn, "changed");
  sim->faults().Add(link::CommandCode{0x0303}, Fault{FaultKind::kNoReply});

  QString summary;
  ModalDriver<QMessageBox> driver([&summary](QMessageBox& box) {
    summary = box.text() + "\n" + box.informativeText();
    box.accept();
  });
  const std::size_t mark = window.LogText().size();
  Trigger(menu::kWriteChanged);
  QTest::qWait(0);
  EXPECT_TRUE(driver.seen());
  const std::string log = LogSince(mark);
  EXPECT_TRUE(log.starts_with("Setting APN...   success.\r\nGetting APN...   ")) << log;
  EXPECT_TRUE(log.ends_with(
      "cancelled, 0 of 1 settings written; not written or not verified: data.apn\r\n"))
      << log;
  EXPECT_EQ(log.find("failed, not verified"), std::string::npos) << log;
  EXPECT_TRUE(summary.contains("Записано: 0 из 1")) << summary.toStdString();
  EXPECT_TRUE(summary.contains("записано, но не прочитано обратно")) << summary.toStdString();
  EXPECT_TRUE(Bold(kApnLabel));
}

TEST_F(ConfigurationFileTest, ExitWithChangesAsksFirst) {
  Connect();
  Trigger(menu::kReadAll);
  Type(ctl::kApn, "changed");
  const std::string saved = File("exit.json");
  const struct {
    QString answer;
    bool fileChosen;
    bool stays;
  } cases[] = {
      {"Отмена", false, true},
      {"Сохранить", false, true},  // the file dialog cancelled
      {"Сохранить", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.toStdString() + (c.fileChosen ? " to a file" : ""));
    ModalDriver<QFileDialog> files([&](QFileDialog& dialog) {
      dialog.selectFile(QString::fromStdString(saved));
      QMetaObject::invokeMethod(&dialog, c.fileChosen ? "accept" : "reject");
    });
    ModalDriver<QMessageBox> question([&c](QMessageBox& box) {
      EXPECT_EQ(box.text(), "Сохранить изменения в файл?");
      for (QAbstractButton* button : box.buttons()) {
        if (button->text() == c.answer) button->click();
      }
    });
    window.MenuAction(menu::kExit)->trigger();
    ASSERT_TRUE(question.seen());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(window.isVisible(), c.stays);
    EXPECT_EQ(files.seen(), c.answer == "Сохранить");
  }
  EXPECT_NE(Contents(saved).find("\"apn\": \"changed\""), std::string::npos);
}

TEST_F(ConfigurationFileTest, RecentFilesListTheLastOpenedOrSavedAndOpenThem) {
  QSettings settings(QString::fromStdString(File("settings.ini")), QSettings::IniFormat);
  window.KeepRecentFiles(settings);
  QAction& recent = *window.MenuAction(menu::kRecentFiles);
  EXPECT_FALSE(recent.isEnabled());
  Edit(ctl::kApn).setText("first");
  const std::string first = File("first.json");
  const std::string second = File("second.json");
  ASSERT_TRUE(window.SaveConfigurationFile(QString::fromStdString(first)));
  Edit(ctl::kApn).setText("second");
  ASSERT_TRUE(window.SaveConfigurationFile(QString::fromStdString(second)));
  ASSERT_TRUE(window.OpenConfigurationFile(QString::fromStdString(first)).empty());
  EXPECT_TRUE(recent.isEnabled());
  const auto items = recent.menu()->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_TRUE(items[0]->text().endsWith("first.json")) << "the newest first";
  // The pick rebuilds the list from inside the picked item's own signal.
  items[1]->trigger();
  EXPECT_EQ(Edit(ctl::kApn).text(), "second");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const auto now = recent.menu()->actions();
  ASSERT_EQ(now.size(), 2);
  EXPECT_TRUE(now[0]->text().endsWith("second.json"));
}

TEST_F(ConfigurationFileTest, SearchShowsThePageOfACaptionOrKeyAndTooltipsSayTheRange) {
  EXPECT_EQ(window.searchField().placeholderText(), "Поиск настройки");
  EXPECT_EQ(SettingSearch::Matches("APN").front(), ctl::kApn);
  EXPECT_EQ(SettingSearch::Matches("period_s").front(), ctl::kDataPeriod);
  EXPECT_TRUE(SettingSearch::Matches("no such thing").empty());
  window.searchField().setText("data.period");
  QTest::keyClick(&window.searchField(), Qt::Key_Return);
  EXPECT_EQ(window.CurrentPage(), kDataPage);
  EXPECT_EQ(window.focusWidget(), window.Control(ctl::kDataPeriod));
  EXPECT_EQ(window.Control(ctl::kDataPeriod)->toolTip(),
            "Ключ: data.period_s\nДиапазон: 10 … 180 с");
  EXPECT_EQ(window.Control(ctl::kApn)->toolTip(), "Ключ: data.apn\nДлина: до 63 символов");
}

}  // namespace
}  // namespace tarvo::ui
