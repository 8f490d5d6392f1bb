// "Сравнить с устройством..." against the simulated device: the device read
// beside the controls (which keep their values), the differences counted and
// ticked, two of three written with read-back and their results shown.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <map>

#include "protocol/control_ids.h"
#include "ui/compare_dialog.h"
#include "ui/device_fixture.h"
#include "ui/menu_table.h"
#include "ui/modal_driver.h"

namespace tarvo::ui {
namespace {

namespace ctl = protocol::ctl;

// CountedDeviceTest supplies Connect, Trigger, Get, WaitIdle, the window, the simulator and the
// requests counter used below.
class CompareTest : public CountedDeviceTest {};

// The rows the table does not hide, in table order. Showing only differences hides the rows that
// match.
std::vector<int> VisibleRows(QTableWidget& table) {
  std::vector<int> rows;
  for (int r = 0; r < table.rowCount(); ++r) {
    if (!table.isRowHidden(r)) rows.push_back(r);
  }
  return rows;
}

TEST_F(CompareTest, ShowsTheDifferencesAndWritesTheTickedOnes) {
  Connect();
  Trigger(menu::kReadAll);
  // Three settings changed after the read: the period, the APN and the voice volume.
  Get<QLineEdit>(ctl::kDataPeriod).setText("90");
  Get<QLineEdit>(ctl::kApn).setText("changed");
  Get<QLineEdit>(ctl::kVoiceVolume).setText("1");
  // A time of an event that is off differs, but is shown, not counted.
  Get<QCheckBox>(ctl::kImmobilityEnable).setChecked(false);
  Get<QLineEdit>(ctl::kImmobilityT1).setText("1234");
  // Runs pending events so that the window has taken these edits before the compare starts.
  QCoreApplication::processEvents();

  // Filled inside the driver while the modal dialog is open, and checked once it has closed.
  struct Seen {
    QString title, counts;
    std::vector<QString> shownRows;
    int allRows = 0;
    std::vector<QString> results;
  } seen;
  ModalDriver<CompareDialog> driver([&seen](CompareDialog& dialog) {
    auto& table = dialog.table();
    seen.title = dialog.windowTitle();
    seen.counts = dialog.counts().text();
    for (int r : VisibleRows(table)) {
      // Each row as key (column 1's tooltip), device value (column 2), window value (column 3) and
      // tick (column 0).
      seen.shownRows.push_back(table.item(r, 1)->toolTip() + " | " + table.item(r, 2)->text() +
                               " | " + table.item(r, 3)->text() + " | " +
                               (table.item(r, 0)->checkState() == Qt::Checked ? "ticked" : "-"));
    }
    // Turning off only-differences shows every row, so allRows counts more than the four
    // differences.
    dialog.onlyDifferences().setChecked(false);
    seen.allRows = static_cast<int>(VisibleRows(table).size());
    // The volume's row unticked from the keyboard, as a person would.
    for (int r = 0; r < table.rowCount(); ++r) {
      // Makes the volume's row current, so that the Space press below toggles its tick.
      if (table.item(r, 1)->toolTip() == "voice.voice_volume") table.setCurrentCell(r, 0);
    }
    table.setFocus();
    QTest::keyClick(&table, Qt::Key_Space);
    // Unticked by key. With the volume unticked by Space, only the period and the APN stay ticked
    // for writing.
    dialog.SetTicked("sensors.immobility.enabled", false);
    // Once the write finishes, collects the result text in column 4 of each row that has one, then
    // closes the dialog.
    QObject::connect(&dialog, &CompareDialog::writeFinished, &dialog, [&seen, &dialog] {
      auto& t = dialog.table();
      for (int r = 0; r < t.rowCount(); ++r) {
        if (!t.item(r, 4)->text().isEmpty()) {
          seen.results.push_back(t.item(r, 1)->toolTip() + ": " + t.item(r, 4)->text());
        }
      }
      dialog.reject();
    });
    dialog.WriteTicked();
  });
  // The request count before the dialog opens, to show that the compare queried the device.
  const int before = requests.load();
  window.MenuAction(menu::kCompare)->trigger();
  ASSERT_TRUE(WaitIdle(20000));
  QTest::qWait(0);
  ASSERT_TRUE(driver.seen());
  // A second wait, for the write started from inside the dialog.
  ASSERT_TRUE(WaitIdle(20000));
  EXPECT_GT(requests.load(), before);

  EXPECT_EQ(seen.title, "Сравнение с устройством");
  // Four differences are counted: volume, period, APN and immobility enabled. The t1 time differs
  // but is not counted.
  EXPECT_TRUE(seen.counts.startsWith("Различий: 4 из ")) << seen.counts.toStdString();
  // Five rows are shown while only differences are shown: the four counted ones and the t1 time,
  // which is left unticked.
  ASSERT_EQ(seen.shownRows.size(), 5u);
  EXPECT_TRUE(seen.shownRows[0].startsWith("voice.voice_volume"))
      << seen.shownRows[0].toStdString();
  EXPECT_TRUE(seen.shownRows[0].endsWith("| 1 | ticked"));
  EXPECT_TRUE(seen.shownRows[1].startsWith("data.period_s"));
  EXPECT_TRUE(seen.shownRows[2].startsWith("data.apn"));
  EXPECT_TRUE(seen.shownRows[2].endsWith("| internet | changed | ticked"))
      << seen.shownRows[2].toStdString();
  EXPECT_TRUE(seen.shownRows[3].startsWith("sensors.immobility.enabled"));
  EXPECT_TRUE(seen.shownRows[3].endsWith("| ticked"));
  EXPECT_TRUE(seen.shownRows[4].startsWith("sensors.immobility.t1_s"));
  EXPECT_TRUE(seen.shownRows[4].endsWith("| -")) << "a time of an event that is off";
  EXPECT_GT(seen.allRows, 4);
  // Only the two rows left ticked were written, and each reports записано.
  EXPECT_EQ(seen.results, (std::vector<QString>{"data.period_s: записано", "data.apn: записано"}));

  // The controls kept their values; what was written is no longer a change.
  EXPECT_EQ(Get<QLineEdit>(ctl::kVoiceVolume).text(), "1");
  // The two unticked settings are still changes in the window. The written period and APN are no
  // longer changes.
  ASSERT_EQ(window.changedSettings().size(), 2u);
  EXPECT_EQ(window.changedSettings()[0]->controls.front()->key, "voice.voice_volume");
  EXPECT_EQ(window.changedSettings()[1]->controls.front()->key, "sensors.immobility.enabled");
}

TEST_F(CompareTest, AValueLeftOutSaysWhy) {
  Connect();
  Trigger(menu::kReadAll);
  Get<QLineEdit>(ctl::kDataPeriod).setText("");
  Get<QCheckBox>(ctl::kImmobilityEnable).setChecked(false);
  Get<QLineEdit>(ctl::kImmobilityT1).setText("1234");
  QCoreApplication::processEvents();

  std::map<std::string, QString> inWindow;
  ModalDriver<CompareDialog> driver([&inWindow](CompareDialog& dialog) {
    auto& t = dialog.table();
    for (int r : VisibleRows(t)) {
      // Rows without a checkable tick are ones the dialog will not write. Their window column
      // gives the reason.
      if (!(t.item(r, 0)->flags() & Qt::ItemIsUserCheckable)) {
        inWindow[t.item(r, 1)->toolTip().toStdString()] = t.item(r, 3)->text();
      }
    }
    dialog.reject();
  });
  window.MenuAction(menu::kCompare)->trigger();
  ASSERT_TRUE(WaitIdle(20000));
  QTest::qWait(0);
  ASSERT_TRUE(driver.seen());

  // An empty value and a time of an event that is switched off are both left out, each with its
  // own reason.
  EXPECT_EQ(inWindow,
            (std::map<std::string, QString>{
                {"data.period_s", "пусто (нет значения для записи)"},
                {"sensors.immobility.t1_s", "1234 (не отправляется, пока настройка выключена)"},
            }));
}

TEST_F(CompareTest, StaysOpenWhileItsWriteRunsAndShowsItsResult) {
  Connect();
  Trigger(menu::kReadAll);
  Get<QLineEdit>(ctl::kApn).setText("changed");
  QCoreApplication::processEvents();

  bool stayed = false;
  bool heldStill = false;
  std::vector<QString> results;
  ModalDriver<CompareDialog> driver([&](CompareDialog& dialog) {
    QObject::connect(&dialog, &CompareDialog::writeFinished, &dialog, [&results, &dialog] {
      auto& t = dialog.table();
      for (int r = 0; r < t.rowCount(); ++r) {
        if (!t.item(r, 4)->text().isEmpty()) {
          results.push_back(t.item(r, 1)->toolTip() + ": " + t.item(r, 4)->text());
        }
      }
      dialog.reject();
    });
    dialog.WriteTicked();
    // Esc and the close box while the write runs.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    dialog.close();
    stayed = dialog.isVisible();
    heldStill = !dialog.table().isEnabled() && !dialog.onlyDifferences().isEnabled();
  });
  window.MenuAction(menu::kCompare)->trigger();
  ASSERT_TRUE(WaitIdle(20000));
  QTest::qWait(0);
  ASSERT_TRUE(driver.seen());
  ASSERT_TRUE(WaitIdle(20000));

  EXPECT_TRUE(stayed);
  EXPECT_TRUE(heldStill);
  EXPECT_EQ(results, std::vector<QString>{"data.apn: записано"});
  // The APN was the only change and it was written, so nothing is left changed in the window.
  EXPECT_TRUE(window.changedSettings().empty());
}

TEST_F(CompareTest, UntickingOneValueOfASettingLeavesTheWholeSettingUnwritten) {
  Connect();
  Trigger(menu::kReadAll);
  // The immobility setting must be on, so that its times are not left out as times of a
  // switched-off event.
  const sim::Immobility before = sim->State().immobility;
  ASSERT_TRUE(before.enabled);
  Get<QLineEdit>(ctl::kImmobilityT1).setText("11");
  Get<QLineEdit>(ctl::kImmobilityT2).setText("22");
  Get<QLineEdit>(ctl::kApn).setText("changed");
  QCoreApplication::processEvents();

  std::map<std::string, bool> ticked;
  ModalDriver<CompareDialog> driver([&ticked](CompareDialog& dialog) {
    dialog.SetTicked("sensors.immobility.t2_s", false);
    auto& t = dialog.table();
    for (int r = 0; r < t.rowCount(); ++r) {
      if (t.item(r, 0)->flags() & Qt::ItemIsUserCheckable) {
        ticked[t.item(r, 1)->toolTip().toStdString()] = t.item(r, 0)->checkState() == Qt::Checked;
      }
    }
    // Closes the dialog as soon as the write ends.
    QObject::connect(&dialog, &CompareDialog::writeFinished, &dialog, &CompareDialog::reject);
    dialog.WriteTicked();
  });
  window.MenuAction(menu::kCompare)->trigger();
  ASSERT_TRUE(WaitIdle(20000));
  QTest::qWait(0);
  ASSERT_TRUE(driver.seen());
  ASSERT_TRUE(WaitIdle(20000));

  // Unticking t2 also unticked t1: both times belong to one setting, which is written whole or not
  // at all.
  EXPECT_EQ(ticked, (std::map<std::string, bool>{{"data.apn", true},
                                                 {"sensors.immobility.t1_s", false},
                                                 {"sensors.immobility.t2_s", false}}));
  // Both times are unchanged on the device, although only t2 was unticked.
  const sim::Immobility after = sim->State().immobility;
  EXPECT_EQ(after.t1Ms, before.t1Ms);
  EXPECT_EQ(after.t2Ms, before.t2Ms);
  // Immobility stays a change in the window, listed under the key of its first control, the
  // enabled flag.
  ASSERT_EQ(window.changedSettings().size(), 1u);
  EXPECT_EQ(window.changedSettings()[0]->controls.front()->key, "sensors.immobility.enabled");
}

}  // namespace
}  // namespace tarvo::ui
