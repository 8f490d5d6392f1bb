// "Записать изменённые" and the comparison's "Записать выбранные" in the
// device history: one event for the write and its read-back, as the command
// line's write of a profile makes, each under its own kind.
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "history/recorder.h"
#include "history/store.h"
#include "protocol/control_ids.h"
#include "ui/compare_dialog.h"
#include "ui/menu_table.h"
#include "ui/modal_driver.h"
#include "ui/window_fixture.h"
#include "ui/window_history.h"

namespace tarvo::ui {
namespace {

class SettingsWriteHistoryTest : public ConnectedWindowTest {
 protected:
  void SetUp() override {
    // Declaration order makes `folder` exist before `target` uses its path. The recorder delivers
    // only on explicit Deliver calls, and the window is routed into the history before the base
    // SetUp runs.
    recorder = std::make_unique<history::Recorder>(
        history::RecorderOptions{.target = target,
                                 .spoolPath = (folder.path() + "/spool.sqlite").toStdString(),
                                 .deliverInBackground = false});
    history = std::make_unique<WindowHistory>(*recorder);
    window.RecordInto(*history);
    ConnectedWindowTest::SetUp();
  }

  // Must stay declared before `target`, whose initializer reads this folder's path.
  QTemporaryDir folder;
  history::StoreTarget target{history::Engine::kSqlite,
                              (folder.path() + "/history.sqlite").toStdString()};
  std::unique_ptr<history::Recorder> recorder;
  std::unique_ptr<WindowHistory> history;

  // Opens the store read-only and lists every event, then sorts by seq and takes the highest. Find
  // then fetches that event's full record, changes and outcome included. A failed open or an empty
  // list records a test failure and returns a default Event.
  history::Event LastEvent() {
    auto store = history::Store::Open(target, {.readOnly = true});
    EXPECT_TRUE(store.ok()) << store.error;
    if (!store.ok()) return {};
    auto listed = store.value->List({});
    std::sort(listed.value.begin(), listed.value.end(),
              [](const auto& a, const auto& b) { return a.seq < b.seq; });
    EXPECT_FALSE(listed.value.empty());
    if (listed.value.empty()) return {};
    return store.value->Find(listed.value.back().event.id).value.event;
  }
};

TEST_F(SettingsWriteHistoryTest, TheWriteOfChangedSettingsIsOneEventWithItsReadBack) {
  // Reading everything first makes the form hold the device's values, so the recorded change runs
  // from "internet" to the new text.
  window.MenuAction(menu::kReadAll)->trigger();
  ASSERT_TRUE(WaitIdle(30000));
  Get<QLineEdit>(protocol::ctl::kApn).setText("changed");
  // Lets the edit's change be noticed before the write looks for changed settings.
  QCoreApplication::processEvents();
  // The confirmation box that the write raises is accepted as soon as it appears.
  ModalDriver<QMessageBox> driver([](QMessageBox& box) { box.accept(); });
  window.MenuAction(menu::kWriteChanged)->trigger();
  ASSERT_TRUE(WaitIdle());
  QTest::qWait(0);
  ASSERT_TRUE(driver.seen());
  // Background delivery is off, so the event reaches the store only here.
  ASSERT_TRUE(recorder->Deliver());

  const history::Event last = LastEvent();
  EXPECT_EQ(last.kind, history::kind::kWriteChanged);
  EXPECT_EQ(last.changes,
            (std::vector<history::SettingChange>{{"data.apn", "internet", "changed"}}));
  // A read-back is named only when it fails.
  EXPECT_EQ(last.outcome, std::vector<std::string>{"SetApn: success."});
}

TEST_F(SettingsWriteHistoryTest, TheComparisonsWriteIsRecordedAsAWriteOfSelectedSettings) {
  window.MenuAction(menu::kReadAll)->trigger();
  ASSERT_TRUE(WaitIdle(30000));
  Get<QLineEdit>(protocol::ctl::kApn).setText("picked");
  QCoreApplication::processEvents();
  // Once the dialog's write finishes, it is rejected and closes. WriteTicked starts the write of
  // the ticked rows, which include the changed APN.
  ModalDriver<CompareDialog> driver([](CompareDialog& dialog) {
    QObject::connect(&dialog, &CompareDialog::writeFinished, &dialog, &CompareDialog::reject);
    dialog.WriteTicked();
  });
  window.MenuAction(menu::kCompare)->trigger();
  ASSERT_TRUE(WaitIdle(30000));
  QTest::qWait(0);
  ASSERT_TRUE(driver.seen());
  // A second idle wait covers the write that the dialog started after the comparison's own read.
  ASSERT_TRUE(WaitIdle(30000));
  ASSERT_TRUE(recorder->Deliver());

  const history::Event last = LastEvent();
  EXPECT_EQ(last.kind, history::kind::kWriteSelected);
  EXPECT_EQ(last.changes,
            (std::vector<history::SettingChange>{{"data.apn", "internet", "picked"}}));
}

}  // namespace
}  // namespace tarvo::ui
