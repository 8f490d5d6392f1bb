// The window's history views against the simulated device and a real SQLite
// store: the unit's events with their settings before → after, an event's
// values put back into the controls without a byte to the device, the
// service record, and the choice of store remembered.
#include <stdlib.h>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <atomic>
#include <map>

#include "history/fingerprint.h"
#include "history/recorder.h"
#include "profile/profile_values.h"
#include "protocol/control_ids.h"
#include "ui/history_dialog.h"
#include "ui/history_menu.h"
#include "ui/history_settings_dialog.h"
#include "ui/history_store_choice.h"
#include "ui/modal_driver.h"
#include "ui/window_fixture.h"
#include "ui/window_history.h"

namespace tarvo::ui {
namespace {

constexpr protocol::ControlId kSetApn = 1114;

// Each writable setting's control as the window shows it, by key; secrets
// left out.
std::map<std::string, profile::Json> ShownSettings(const protocol::Form& form) {
  std::map<std::string, profile::Json> shown;
  for (const auto& control : protocol::ControlInventory()) {
    const auto* setting = profile::SettingOf(control);
    if (!setting || setting->information() || history::IsSecretKey(control.key)) continue;
    shown[std::string(control.key)] = profile::ProfileValue(form, control);
  }
  return shown;
}

QString Cell(QTableWidget& table, int row, int column) {
  auto* item = table.item(row, column);
  return item ? item->text() : QString();
}

class HistoryViewsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_.path());
    recorder_ = std::make_unique<history::Recorder>(
        history::RecorderOptions{.target = target_,
                                 .spoolPath = (folder_.path() + "/spool.sqlite").toStdString(),
                                 .deliverInBackground = false});
    history_ = std::make_unique<WindowHistory>(*recorder_);
    window.RecordInto(*history_);
    new HistoryMenu(window, *history_);
  }

  void ConnectToDevice() {
    sim::SimulatorOptions options;
    options.behaviour.connectDelay = std::chrono::milliseconds(0);
    options.trace = [this](std::string_view line) {
      if (line.starts_with("->")) ++requests_;
    };
    std::string error;
    sim_ = sim::Simulator::Start(std::move(options), error);
    ASSERT_NE(sim_, nullptr) << error;
    ASSERT_TRUE(ConnectThroughPortDialog(window, sim_->portPath()));
    ASSERT_TRUE(WaitIdle());
  }

  void ReadAll() {
    window.MenuAction(menu::kReadAll)->trigger();
    ASSERT_TRUE(WaitIdle(30000));
  }

  QAction& DeviceHistory() { return *window.MenuAction(menu::kDeviceHistory); }

  // Opens "История устройства..." and runs `act` on the dialog, which is
  // closed afterwards.
  void WithHistoryDialog(const std::function<void(HistoryDialog&)>& act) {
    ModalDriver<HistoryDialog> driver([&](HistoryDialog& dialog) {
      act(dialog);
      dialog.reject();
    });
    DeviceHistory().trigger();
    EXPECT_TRUE(driver.seen());
  }

  QTemporaryDir folder_;
  history::StoreTarget target_{history::Engine::kSqlite,
                               (folder_.path() + "/history.sqlite").toStdString()};
  std::unique_ptr<history::Recorder> recorder_;
  std::unique_ptr<WindowHistory> history_;
  std::unique_ptr<sim::Simulator> sim_;
  std::atomic<int> requests_{0};
};

TEST_F(HistoryViewsTest, TheUnitsEventsAreListedNewestFirstOnceItsImeiIsKnown) {
  EXPECT_TRUE(window.MenuAction(menu::kHistorySettings)->isEnabled());
  ASSERT_NO_FATAL_FAILURE(ConnectToDevice());
  EXPECT_FALSE(DeviceHistory().isEnabled()) << "no IMEI read yet";
  ASSERT_NO_FATAL_FAILURE(ReadAll());
  ASSERT_TRUE(DeviceHistory().isEnabled());
  Get<QLineEdit>(protocol::ctl::kApn).setText("site.apn");
  ASSERT_TRUE(window.RunButton(kSetApn));
  ASSERT_TRUE(WaitIdle());

  WithHistoryDialog([&](HistoryDialog& dialog) {
    auto& events = dialog.events();
    // The connect, made before the IMEI was known, is the unit's too.
    ASSERT_EQ(events.rowCount(), 3);
    EXPECT_EQ(Cell(events, 0, 1), "Запись");
    EXPECT_EQ(Cell(events, 1, 1), "Считать настройки");
    EXPECT_EQ(Cell(events, 2, 1), "Подключение");
    EXPECT_EQ(Cell(events, 0, 4), "SetApn: success.");
    EXPECT_FALSE(Cell(events, 0, 2).isEmpty());  // the operator
    events.selectRow(0);
    auto& changes = dialog.changes();
    ASSERT_EQ(changes.rowCount(), 1);
    EXPECT_EQ(Cell(changes, 0, 0), "data.apn");
    EXPECT_EQ(Cell(changes, 0, 1), "internet");
    EXPECT_EQ(Cell(changes, 0, 2), "site.apn");
    events.selectRow(2);
    EXPECT_EQ(changes.rowCount(), 0);
    EXPECT_FALSE(dialog.openButton().isEnabled());
  });

  // Gone with the connection.
  window.MenuAction(menu::kDisconnect)->trigger();
  ASSERT_TRUE(WaitIdle());
  EXPECT_FALSE(DeviceHistory().isEnabled());
}

TEST_F(HistoryViewsTest, AnEventOpenedAsConfigurationFillsTheControlsAndSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(ConnectToDevice());
  ASSERT_NO_FATAL_FAILURE(ReadAll());
  const auto readAll = ShownSettings(window.form());
  window.MenuAction(menu::kClear)->trigger();
  Get<QLineEdit>(protocol::ctl::kImei).setText("typed");
  ASSERT_NE(ShownSettings(window.form()), readAll);
  const int requests = requests_.load();
  const std::size_t logMark = window.LogText().size();

  WithHistoryDialog([&](HistoryDialog& dialog) {
    ASSERT_EQ(dialog.events().rowCount(), 2);
    dialog.events().selectRow(0);  // the read-all
    ASSERT_TRUE(dialog.openButton().isEnabled());
    dialog.openButton().click();
    EXPECT_TRUE(dialog.note().text().contains("mqtt.password"))
        << dialog.note().text().toStdString();
  });

  // Every kind of control back as the read left it: texts, numbers,
  // checkboxes, lists.
  EXPECT_EQ(ShownSettings(window.form()), readAll);
  // The unit's information is not a setting; a secret kept as a fingerprint
  // cannot be given back.
  EXPECT_EQ(Get<QLineEdit>(protocol::ctl::kImei).text().toStdString(), "typed");
  const auto* password = protocol::FindControlByKey("mqtt.password");
  ASSERT_NE(password, nullptr);
  EXPECT_EQ(window.form().Text(password->id), "");
  EXPECT_EQ(requests_.load(), requests);
  EXPECT_EQ(LogSince(logMark), "");
}

TEST_F(HistoryViewsTest, ExportWritesTheUnitsServiceRecord) {
  ASSERT_NO_FATAL_FAILURE(ConnectToDevice());
  ASSERT_NO_FATAL_FAILURE(ReadAll());
  const QString imei = Get<QLineEdit>(protocol::ctl::kImei).text();
  ASSERT_FALSE(imei.isEmpty());
  const QString path = folder_.path() + "/record.html";
  WithHistoryDialog([&](HistoryDialog& dialog) {
    EXPECT_TRUE(dialog.exportButton().isEnabled());
    EXPECT_TRUE(dialog.ExportTo(path));
    EXPECT_FALSE(dialog.ExportTo(folder_.path())) << "a folder is not a file";
  });
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(html.contains(imei));
  EXPECT_TRUE(html.contains("read-all")) << html.left(400).toStdString();
}

TEST_F(HistoryViewsTest, TheChosenStoreIsRememberedAndItsPasswordNeverShown) {
  const std::string url = "postgresql://desk:s3cret@127.0.0.1:1/history";
  ModalDriver<HistorySettingsDialog> choose([&](HistorySettingsDialog& dialog) {
    EXPECT_TRUE(dialog.facts().text().contains("SQLite"));
    EXPECT_TRUE(dialog.defaultFile().isChecked());
    dialog.postgres().setChecked(true);
    dialog.connection().setText(QString::fromStdString(url));
    dialog.okButton().click();
    EXPECT_FALSE(dialog.connection().text().contains("s3cret"));
  });
  window.MenuAction(menu::kHistorySettings)->trigger();
  ASSERT_TRUE(choose.seen());
  EXPECT_EQ(SavedStoreChoice(*OpenPreferences()), url);
  EXPECT_EQ(WindowStoreTarget(*OpenPreferences()).location, url);
  // At once, too.
  EXPECT_EQ(history_->Target().location, url);

  // Shown masked when opened again; left as it is, the password is kept.
  ModalDriver<HistorySettingsDialog> reopen([&](HistorySettingsDialog& dialog) {
    EXPECT_TRUE(dialog.postgres().isChecked());
    EXPECT_EQ(dialog.connection().text(), "postgresql://desk:***@127.0.0.1:1/history");
    dialog.connection().setText("postgresql://desk:***@127.0.0.1:2/history");
    dialog.okButton().click();
  });
  window.MenuAction(menu::kHistorySettings)->trigger();
  ASSERT_TRUE(reopen.seen());
  EXPECT_EQ(SavedStoreChoice(*OpenPreferences()), "postgresql://desk:s3cret@127.0.0.1:2/history");

  ModalDriver<HistorySettingsDialog> back([&](HistorySettingsDialog& dialog) {
    dialog.defaultFile().setChecked(true);
    dialog.okButton().click();
  });
  window.MenuAction(menu::kHistorySettings)->trigger();
  ASSERT_TRUE(back.seen());
  EXPECT_EQ(SavedStoreChoice(*OpenPreferences()), "");
  EXPECT_EQ(history_->Target().engine, history::Engine::kSqlite);
}

TEST_F(HistoryViewsTest, EventsGoToTheChosenStoreAtOnce) {
  ASSERT_NO_FATAL_FAILURE(ConnectToDevice());
  const history::StoreTarget chosen{history::Engine::kSqlite,
                                    (folder_.path() + "/chosen.sqlite").toStdString()};
  const auto kinds = [](const history::StoreTarget& target) {
    auto store = history::Store::Open(target, {.readOnly = true});
    std::vector<std::string> listed;
    if (!store.ok()) return listed;
    for (const auto& stored : store.value->List({}).value) listed.push_back(stored.event.kind);
    return listed;
  };
  history_->UseStore(chosen);
  ASSERT_TRUE(window.RunButton(1113));  // GetApn
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(history_->Deliver());
  EXPECT_EQ(kinds(chosen), std::vector<std::string>{"get"});

  // Back to the window's own store, which has the connect.
  history_->UseStore(target_);
  ASSERT_TRUE(window.RunButton(1113));
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(history_->Deliver());
  EXPECT_EQ(kinds(target_), (std::vector<std::string>{"get", "connect"}));
  EXPECT_EQ(kinds(chosen).size(), 1u);
}

TEST_F(HistoryViewsTest, AStoreThatCannotBeReadIsSaidSo) {
  const QString path = folder_.path() + "/not-a-store.sqlite";
  QFile junk(path);
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(4096, 'x'));
  junk.close();
  const history::StoreTarget broken{history::Engine::kSqlite, path.toStdString()};
  HistoryDialog dialog({"356938035643809", broken, window.form()});
  EXPECT_FALSE(dialog.Load());
  EXPECT_TRUE(dialog.note().text().startsWith("История недоступна: "));
  EXPECT_EQ(dialog.events().rowCount(), 0);
  EXPECT_FALSE(dialog.exportButton().isEnabled());
  EXPECT_TRUE(StoreFacts(broken).contains("Недоступно: "));
}

TEST(HistoryStoreChoiceTest, AMaskedPasswordLeftInTheFieldKeepsTheSavedOne) {
  const struct {
    const char* field;
    const char* saved;
    const char* entered;
  } cases[] = {
      {"postgresql://desk:***@db/h", "postgresql://desk:pw@db/h", "postgresql://desk:pw@db/h"},
      {"postgresql://db/h?user=desk&password=***", "postgresql://db/h?password=pw",
       "postgresql://db/h?user=desk&password=pw"},
      {"postgresql://desk:new@db/h", "postgresql://desk:pw@db/h", "postgresql://desk:new@db/h"},
      // Nothing saved to put back: the field as it is.
      {"postgresql://desk:***@db/h", "", "postgresql://desk:***@db/h"},
      {"  postgresql://db/h ", "postgresql://desk:pw@db/h", "postgresql://db/h"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EnteredConnection(c.field, c.saved), c.entered) << c.field;
    EXPECT_FALSE(MaskedConnection(c.entered).contains("pw")) << c.entered;
  }
}

TEST(HistoryStoreChoiceTest, TheEnvironmentWinsOverTheChoice) {
  QTemporaryDir folder;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
  auto preferences = OpenPreferences();
  SaveStoreChoice(*preferences, "postgresql://chosen@host/db");
  ASSERT_EQ(::unsetenv("TARVOCONFIG_DB"), 0);
  EXPECT_EQ(WindowStoreTarget(*preferences).location, "postgresql://chosen@host/db");
  EXPECT_EQ(QFile::permissions(preferences->fileName()),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
  ASSERT_EQ(::setenv("TARVOCONFIG_DB", "postgresql://shared@host/db", 1), 0);
  EXPECT_EQ(WindowStoreTarget(*preferences).location, "postgresql://shared@host/db");
  ASSERT_EQ(::unsetenv("TARVOCONFIG_DB"), 0);
}

}  // namespace
}  // namespace tarvo::ui
