// The window's buttons against the simulated device: each runs its bound
// operation on the worker while the window stays alive, one at a time.
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "protocol/control_ids.h"
#include "ui/menu_table.h"
#include "ui/window_fixture.h"
#include "ui/window_layout.h"

namespace tarvo::ui {
namespace {

namespace ctl = protocol::ctl;
using sim::Fault;
using sim::FaultKind;

// Counts the places where piece starts in text; the search restarts one character after each
// match, so overlapping matches count too (Count("aaa", "aa") is 2). Neither "\r\n" nor
// "success.\r\n" can overlap itself, so in these tests the count is a line count.
std::size_t Count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

class OperationsTest : public ConnectedWindowTest {
 protected:
  void Click(ControlId id) { QTest::mouseClick(&Get<QPushButton>(id), Qt::LeftButton); }
  // setCurrentIndex alone does not emit activated, because Qt sends that signal only for a user's
  // pick. The signal is emitted here so that the window's handler for a picked row runs, as it
  // would after a real choice.
  void Activate(ControlId list, int row) {
    auto& combo = Get<QComboBox>(list);
    combo.setCurrentIndex(row);
    emit combo.activated(row);
  }
};

TEST_F(OperationsTest, ReadButtonFillsItsFieldAndLogsOneLine) {
  // This is the log's length before the click, so LogSince(mark) returns only what this operation
  // wrote.
  const std::size_t mark = window.LogText().size();
  Click(1113);
  // The log line is complete only once the operation has ended, so the checks wait for idle first.
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(LogSince(mark), "Getting APN...   success.\r\n");
  EXPECT_EQ(Get<QLineEdit>(ctl::kApn).text(), "internet");
}

TEST_F(OperationsTest, EveryPageButtonRunsItsOperation) {
  // Read everything, then write it all back, then the hardware tests: every
  // bound button logs one successful line; the two unbound ones log nothing.
  std::vector<ControlId> reads, writes;
  // This counts only the buttons whose page entry names an operation. The result must equal both
  // line counts below, so an unbound button must write no line at all.
  int bound = 0;
  for (const Page& page : Pages()) {
    for (const Section& section : page.sections) {
      for (const ActionButton& action : section.actions) writes.push_back(action.button.id);
      for (const Row& row : section.rows) {
        // An id of 0 marks a row that has no read or set button.
        if (row.read.id != 0) reads.push_back(row.read.id);
        if (row.set.id != 0) writes.push_back(row.set.id);
      }
    }
  }
  const std::size_t mark = window.LogText().size();
  // Every read runs before any write, so the writes send back the values that were just read.
  for (const auto* ids : {&reads, &writes}) {
    for (ControlId id : *ids) {
      // Each run waits for idle before the next, so the window is never busy here and should
      // accept every button. The id in the message names the one that failed.
      ASSERT_TRUE(window.RunButton(id)) << id;
      ASSERT_TRUE(WaitIdle()) << id;
      if (!FindPageButton(id)->operation.empty()) ++bound;
    }
  }
  const std::string log = LogSince(mark);
  EXPECT_EQ(bound, 97);
  EXPECT_EQ(Count(log, "\r\n"), 97u) << log;
  EXPECT_EQ(Count(log, "success.\r\n"), 97u) << log;
}

TEST_F(OperationsTest, HardwareTestAnsweredAtLengthIsAnAckError) {
  // The kWrongLength fault makes button 2001's reply come back at a length the window rejects, so
  // the line ends in "ack error" instead of "success".
  sim->faults().Add(0x0003, Fault{FaultKind::kWrongLength});
  const std::size_t mark = window.LogText().size();
  Click(2001);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(LogSince(mark), "Toggle green led...   ack error.\r\n");
}

TEST_F(OperationsTest, AListThatCannotTakeTheRowReportsSetNewData) {
  // Only a real list can refuse a row: this one has lost its rows.
  Get<QComboBox>(ctl::kGasAnalyzerType).clear();
  const std::size_t mark = window.LogText().size();
  Click(1700);
  ASSERT_TRUE(WaitIdle());
  // The error is logged on a line of its own inside the operation's output, and the operation
  // still ends in "success". One refused list does not stop the other fields from being filled, as
  // the token MAC below shows.
  EXPECT_EQ(LogSince(mark),
            "Getting ble aux data...   \r\n   error (set new data).\r\nsuccess.\r\n");
  EXPECT_EQ(Get<QLineEdit>(ctl::kTokenMac).text(), "C1C2C3C4C5C6");
}

TEST_F(OperationsTest, TypeListsShowTheCachedPairingOfThePickedRow) {
  // Before any read the token record is empty.
  Get<QLineEdit>(ctl::kTokenMac).setText("X");
  Activate(ctl::kTokenType, 1);
  EXPECT_EQ(Get<QLineEdit>(ctl::kTokenMac).text(), "");
  EXPECT_EQ(Get<QLineEdit>(ctl::kTokenOnOff).text(), "");

  // Button 1700 reads the aux data, which fills the cached pairings that the type lists show.
  Click(1700);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Get<QComboBox>(ctl::kGasAnalyzerType).currentIndex(), 1);
  EXPECT_EQ(Get<QLineEdit>(ctl::kGasAnalyzerMac).text(), "A1B2C3D4E5F6");
  EXPECT_EQ(Get<QLineEdit>(ctl::kGasAnalyzerPeriod).text(), "15");

  // Picking the blank row clears the fields and also the selection itself (index -1), so the blank
  // row is never left selected.
  Activate(ctl::kGasAnalyzerType, 0);  // the blank row
  EXPECT_EQ(Get<QLineEdit>(ctl::kGasAnalyzerMac).text(), "");
  EXPECT_EQ(Get<QLineEdit>(ctl::kGasAnalyzerPeriod).text(), "");
  EXPECT_EQ(Get<QComboBox>(ctl::kGasAnalyzerType).currentIndex(), -1);

  // Picking row 1 again restores the pairing from the cache, without another read.
  Activate(ctl::kGasAnalyzerType, 1);
  EXPECT_EQ(Get<QLineEdit>(ctl::kGasAnalyzerMac).text(), "A1B2C3D4E5F6");
  EXPECT_EQ(Get<QLineEdit>(ctl::kGasAnalyzerPeriod).text(), "15");
}

TEST_F(OperationsTest, TheWindowStaysAliveAndTakesNoOtherCommandDuringASlowReply) {
  // The late-reply fault keeps the APN read waiting long enough to test what the window does while
  // it is busy.
  sim->faults().Add(0x0303, Fault{FaultKind::kLateReply, 500});
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
  // The ticker fires every 20 ms. Reaching 10 ticks while the operation is pending proves that the
  // event loop kept running.
  ticker.start(20);
  const std::size_t mark = window.LogText().size();
  Click(1113);
  // The busy state is set at once by the click, before any reply arrives.
  ASSERT_TRUE(window.busy());
  // The event loop runs; the busy strip offers to cancel once the wait is long.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 10; }, 2000));
  EXPECT_TRUE(window.busy());
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.busyStrip().cancelButton().isVisible(); }, 2000));
  EXPECT_EQ(window.busyStrip().progressText(), "Getting APN...");
  EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
  // Neither a click, nor a key, nor a direct request starts anything else.
  Click(1118);
  QTest::keyClick(&Get<QPushButton>(1122), Qt::Key_Space);
  EXPECT_FALSE(window.RunButton(1126));
  window.tabBar().setFocus();
  QTest::keyClick(&window.tabBar(), Qt::Key_Right);
  // The right-arrow key did not switch the tab either, so the window stays on page 0.
  EXPECT_EQ(window.CurrentPage(), 0);

  ASSERT_TRUE(WaitIdle());
  // Only the APN line appears, so none of the refused inputs was queued to run later.
  EXPECT_EQ(LogSince(mark), "Getting APN...   success.\r\n");
  EXPECT_NE(window.cursor().shape(), Qt::WaitCursor);
  // Input is taken again.
  Click(1118);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(LogSince(mark), "Getting APN...   success.\r\nGetting MQTT BROKER...   success.\r\n");
}

TEST_F(OperationsTest, CancelEndsALongWaitAtOnceAsAFailedTransaction) {
  // One frame, not sent: a 10-second wait for its first byte.
  sim->UpdateState([](sim::DeviceState& state) { state.auxDevices.clear(); });
  sim->faults().Add(0x0A01, Fault{FaultKind::kNoReply});
  const std::size_t mark = window.LogText().size();
  Click(1700);
  QPushButton& cancel = window.busyStrip().cancelButton();
  ASSERT_TRUE(QTest::qWaitFor([&] { return cancel.isVisible(); }, 2000));
  // The clock starts at the click on Cancel. The operation must end within 1000 ms, far short of
  // the wait it cut.
  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(&cancel, Qt::LeftButton);  // the one input taken while busy
  ASSERT_TRUE(WaitIdle(2000));
  EXPECT_LT(clock.elapsed(), 1000);
  // A cancelled wait is logged as "cmd sending error".
  EXPECT_EQ(LogSince(mark), "Getting ble aux data...   cmd sending error.\r\n");
  EXPECT_FALSE(cancel.isVisible());
  // The cancel ended that operation only.
  Click(1113);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(LogSince(mark),
            "Getting ble aux data...   cmd sending error.\r\nGetting APN...   success.\r\n");
}

TEST_F(OperationsTest, ClosingDuringAnOperationCancelsItFirst) {
  sim->UpdateState([](sim::DeviceState& state) { state.auxDevices.clear(); });
  sim->faults().Add(0x0A01, Fault{FaultKind::kNoReply});
  const std::size_t mark = window.LogText().size();
  Click(1700);
  // This waits for the operation's first log text, so the close below arrives while the operation
  // is in flight.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !LogSince(mark).empty(); }, 2000));
  // close() refuses while busy and the window stays shown. It then closes itself once the
  // cancelled operation has ended and the disconnect has been logged.
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
  EXPECT_FALSE(window.busy());
  // The wait ends at once; then the device hears that the program goes.
  EXPECT_EQ(LogSince(mark),
            "Getting ble aux data...   cmd sending error.\r\nDisconnecting...   success.\r\n");
}

TEST_F(OperationsTest, AGonePortIsClosedOnceAndTheWindowFallsBackToNoConnection) {
  bool present = true;
  // The presence check is replaced so the test decides whether the port still exists.
  window.SetPortPresenceCheck([&present](const std::string&) { return present; });
  const std::size_t mark = window.LogText().size();
  window.deviceChanges().Notify();  // still there: nothing happens
  EXPECT_EQ(LogSince(mark), "");
  EXPECT_TRUE(Get<QPushButton>(1113).isEnabled());

  present = false;
  // This time the port is absent. The window logs one line, clears the port name, closes the
  // channel and disables the device buttons. Of the menu entries, Select Port is left enabled.
  window.deviceChanges().Notify();
  EXPECT_EQ(LogSince(mark), "Com Port was closed\r\n");
  EXPECT_EQ(window.portName(), "");
  EXPECT_FALSE(channel.IsOpen());
  for (ControlId id : window.DeviceButtons()) EXPECT_FALSE(Get<QPushButton>(id).isEnabled());
  EXPECT_TRUE(window.MenuAction(menu::kSelectPort)->isEnabled());
  for (int id : {menu::kConnect, menu::kDisconnect, menu::kReadAll, menu::kWriteAll}) {
    EXPECT_FALSE(window.MenuAction(id)->isEnabled()) << id;
  }
  // With no connection left, another notice must not log a second line.
  window.deviceChanges().Notify();  // no connection any more: nothing
  EXPECT_EQ(LogSince(mark), "Com Port was closed\r\n");
}

TEST_F(OperationsTest, ADeviceChangeDuringAnOperationWaitsForItsEnd) {
  sim->faults().Add(0x0303, Fault{FaultKind::kLateReply, 300});
  // The port reads as absent from the start, but the notice below comes while the APN read is
  // still waiting on its late reply.
  window.SetPortPresenceCheck([](const std::string&) { return false; });
  const std::size_t mark = window.LogText().size();
  Click(1113);
  ASSERT_TRUE(QTest::qWaitFor([&] { return LogSince(mark) == "Getting APN...   "; }, 2000));
  window.deviceChanges().Notify();
  QTest::qWait(50);
  // 50 ms later nothing has changed and the channel is still open: the notice is held until the
  // operation ends.
  EXPECT_EQ(LogSince(mark), "Getting APN...   ");
  EXPECT_TRUE(channel.IsOpen());
  ASSERT_TRUE(WaitIdle());
  // The close line follows the operation's own line, only after it has ended.
  EXPECT_EQ(LogSince(mark), "Getting APN...   success.\r\nCom Port was closed\r\n");
  EXPECT_FALSE(channel.IsOpen());
}

TEST_F(WindowTest, ADeviceChangeWithoutAConnectionDoesNothing) {
  // Even with the port reading as absent, a window without a connection logs nothing.
  window.SetPortPresenceCheck([](const std::string&) { return false; });
  window.deviceChanges().Notify();
  EXPECT_EQ(window.LogText(), "");
}

}  // namespace
}  // namespace tarvo::ui
