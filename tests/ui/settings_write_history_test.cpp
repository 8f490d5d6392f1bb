// "Записать изменённые" in the device history: one event for the write and
// its read-back, as the command line's write of a profile makes.
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <algorithm>

#include "history/recorder.h"
#include "history/store.h"
#include "protocol/control_ids.h"
#include "ui/menu_table.h"
#include "ui/modal_driver.h"
#include "ui/window_fixture.h"
#include "ui/window_history.h"

namespace tarvo::ui {
namespace {

class SettingsWriteHistoryTest : public ConnectedWindowTest {
 protected:
  void SetUp() override {
    recorder = std::make_unique<history::Recorder>(
        history::RecorderOptions{.target = target,
                                 .spoolPath = (folder.path() + "/spool.sqlite").toStdString(),
                                 .deliverInBackground = false});
    history = std::make_unique<WindowHistory>(*recorder);
    window.RecordInto(*history);
    ConnectedWindowTest::SetUp();
  }

  QTemporaryDir folder;
  history::StoreTarget target{history::Engine::kSqlite,
                              (folder.path() + "/history.sqlite").toStdString()};
  std::unique_ptr<history::Recorder> recorder;
  std::unique_ptr<WindowHistory> history;
};

TEST_F(SettingsWriteHistoryTest, TheWriteOfChangedSettingsIsOneEventWithItsReadBack) {
  window.MenuAction(menu::kReadAll)->trigger();
  ASSERT_TRUE(WaitIdle(30000));
  Get<QLineEdit>(protocol::ctl::kApn).setText("changed");
  QCoreApplication::processEvents();
  ModalDriver<QMessageBox> driver([](QMessageBox& box) { box.accept(); });
  window.MenuAction(menu::kWriteChanged)->trigger();
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(driver.seen());
  ASSERT_TRUE(recorder->Deliver());

  auto store = history::Store::Open(target, {.readOnly = true});
  ASSERT_TRUE(store.ok()) << store.error;
  auto listed = store.value->List({});
  std::sort(listed.value.begin(), listed.value.end(),
            [](const auto& a, const auto& b) { return a.seq < b.seq; });
  ASSERT_FALSE(listed.value.empty());
  const auto last = store.value->Find(listed.value.back().event.id).value.event;
  EXPECT_EQ(last.kind, history::kind::kProfileWrite);
  EXPECT_EQ(last.changes,
            (std::vector<history::SettingChange>{{"data.apn", "internet", "changed"}}));
  // A read-back is named only when it fails.
  EXPECT_EQ(last.outcome, std::vector<std::string>{"SetApn: success."});
}

}  // namespace
}  // namespace tarvo::ui
