// The window's device history against the simulated device: Connect, a page
// button's Get and a bulk pass each make one event, the log stays as it is,
// and a store that cannot be written shows in the status bar.
#include <QAction>
#include <QStatusBar>
#include <QTemporaryDir>
#include <algorithm>

#include "history/recorder.h"
#include "history/store.h"
#include "protocol/control_ids.h"
#include "ui/about_box.h"
#include "ui/menu_table.h"
#include "ui/modal_driver.h"
#include "ui/window_fixture.h"
#include "ui/window_history.h"

namespace tarvo::ui {
namespace {

// Builds its own recorder and simulator rather than using ConnectedWindowTest, because the window
// has to record before it connects for the connect itself to become an event.
class WindowHistoryTest : public WindowTest {
 protected:
  // Connects with the window recording into `target`.
  void Connect(const history::StoreTarget& target) {
    // With deliverInBackground false, events wait in the spool file in the temporary folder until
    // a test calls Deliver, so each test decides when the store is written.
    recorder_ = std::make_unique<history::Recorder>(
        history::RecorderOptions{.target = target,
                                 .spoolPath = (folder_.path() + "/spool.sqlite").toStdString(),
                                 .deliverInBackground = false});
    history_ = std::make_unique<WindowHistory>(*recorder_);
    // Hooked up before the port dialog runs, so the connection below is already recorded.
    window.RecordInto(*history_);
    std::string error;
    sim::SimulatorOptions options;
    // No connect delay, so WaitIdle returns as soon as the handshake is done.
    options.behaviour.connectDelay = std::chrono::milliseconds(0);
    sim_ = sim::Simulator::Start(std::move(options), error);
    ASSERT_NE(sim_, nullptr) << error;
    ASSERT_TRUE(ConnectThroughPortDialog(window, sim_->portPath()));
    ASSERT_TRUE(WaitIdle());
  }

  // Reopens the target read-only and lists it. Each entry is fetched again by its id with Find,
  // and that event is what gets returned. If the store cannot be opened, a non-fatal failure is
  // recorded and the list comes back empty, so the callers' size checks fail too.
  std::vector<history::Event> StoredEvents() {
    auto store = history::Store::Open(target_, {.readOnly = true});
    EXPECT_TRUE(store.ok()) << store.error;
    if (!store.ok()) return {};
    auto listed = store.value->List({});
    // Sorted by seq, so that index 0 is the first recorded event whatever order List returns.
    std::sort(listed.value.begin(), listed.value.end(),
              [](const auto& a, const auto& b) { return a.seq < b.seq; });
    std::vector<history::Event> events;
    for (const auto& stored : listed.value) {
      events.push_back(store.value->Find(stored.event.id).value.event);
    }
    return events;
  }

  // Declared before target_, since target_'s initializer reads folder_.path() and members are
  // built in declaration order.
  QTemporaryDir folder_;
  history::StoreTarget target_{history::Engine::kSqlite,
                               (folder_.path() + "/history.sqlite").toStdString()};
  std::unique_ptr<history::Recorder> recorder_;
  // Built from *recorder_ and declared after it, so it is destroyed before the recorder.
  std::unique_ptr<WindowHistory> history_;
  std::unique_ptr<sim::Simulator> sim_;
};

TEST_F(WindowHistoryTest, ConnectAGetAndAPassAreOneEventEach) {
  ASSERT_NO_FATAL_FAILURE(Connect(target_));
  // Marks the log so that only the Get's line is compared, not the connect line.
  const std::size_t mark = window.LogText().size();
  ASSERT_TRUE(window.RunButton(1113));  // GetApn
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(LogSince(mark), "Getting APN...   success.\r\n");
  // A bulk read of every page, hence the longer wait below.
  window.MenuAction(menu::kReadAll)->trigger();
  ASSERT_TRUE(WaitIdle(30000));
  // Installed before the About action is triggered, so the modal box is closed with its OK button
  // as soon as it appears.
  ModalDriver<AboutBox> driver(
      [](AboutBox& box) { QTest::mouseClick(&box.okButton(), Qt::LeftButton); });
  window.MenuAction(menu::kAbout)->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return driver.seen() && !window.busy(); }, 10000));
  // Moves the spooled events into the store so that StoredEvents can see them.
  ASSERT_TRUE(recorder_->Deliver());

  const auto events = StoredEvents();
  // Four events: the connect, the GetApn click, the read-all, and the about box's version query.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].kind, "connect");
  EXPECT_EQ(events[0].outcome, std::vector<std::string>{"Connect: success."});
  EXPECT_EQ(events[1].kind, "get");
  EXPECT_EQ(events[1].changes,
            (std::vector<history::SettingChange>{{"data.apn", std::nullopt, "internet"}}));
  EXPECT_EQ(events[2].kind, "read-all");
  EXPECT_GT(events[2].changes.size(), 40u);
  EXPECT_FALSE(events[2].identity.imei.empty());
  // The about box's queries bring the module versions.
  EXPECT_EQ(events[3].kind, "get");
  EXPECT_EQ(events[3].outcome, std::vector<std::string>{"GetVersions: success."});
  EXPECT_EQ(events[3].identity.versions.at("about.fw_version"), "4.3.7");
  // The IMEI that the read-all learned is carried into the later event.
  EXPECT_EQ(events[3].identity.imei, events[2].identity.imei);
  for (const auto& event : events) {
    EXPECT_EQ(event.program, "tarvoconfig");
    EXPECT_EQ(event.port, sim_->portPath());
    // Every event shares the connect event's connection id.
    EXPECT_EQ(event.connectionId, events[0].connectionId);
  }
  // After a successful delivery the history status is empty and hidden.
  EXPECT_EQ(window.historyStatus().text(), "");
  EXPECT_FALSE(window.historyStatus().isVisible());
}

TEST_F(WindowHistoryTest, AStoreThatCannotBeWrittenShowsInTheStatusBar) {
  // The target path is the folder itself, not a file, so the SQLite store cannot be written there.
  ASSERT_NO_FATAL_FAILURE(Connect({history::Engine::kSqlite, folder_.path().toStdString()}));
  ASSERT_TRUE(window.RunButton(1113));
  ASSERT_TRUE(WaitIdle());
  EXPECT_FALSE(recorder_->Deliver());
  EXPECT_TRUE(QTest::qWaitFor(
      [this] {
        // Two are queued: the connect event and the GetApn event, neither of them delivered.
        return window.historyStatus().text() == QStringLiteral("История: не записано, 2 в очереди");
      },
      5000));
  // Beside the connection, which stays in sight.
  EXPECT_TRUE(window.historyStatus().isVisible());
  EXPECT_TRUE(window.connectionStatus().isVisible());
  EXPECT_TRUE(
      window.connectionStatus().text().startsWith(QString::fromStdString(sim_->portPath())));
}

}  // namespace
}  // namespace tarvo::ui
