// The station view driven offscreen against simulated units: a row per port
// that turns green with "ГОТОВО" or red with "ОШИБКА", the counters, the
// operator's "Да"/"Нет", and "Стоп" ending a run that waits on a question.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <fstream>

#include "sim/simulator.h"
#include "ui/station_view.h"
#include "wire/command_codes.h"

namespace tarvo::ui {
namespace {

// Each test gets its own temporary folder holding the base profile, the history store, the spool
// and the virtual ports folder that the simulated units register in.
class StationViewTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    // The base profile sets only the APN, so each plugged unit gets a SetApn write before its
    // tests.
    std::ofstream(Path("base.json")) << R"({"format": "tarvoconfig-profile", "version": 1,
                                            "data": {"apn": "factory.apn"}})";
  }

  std::string Path(const char* name) const { return folder_.filePath(name).toStdString(); }

  // Hardware ports are off, so the view sees only units registered in the temporary ports folder.
  // The short settle times keep each unit's start quick.
  station::StationOptions Defaults() const {
    station::StationOptions o;
    o.store = {history::Engine::kSqlite, Path("history.sqlite")};
    o.spoolPath = Path("spool.sqlite");
    o.virtualFolder = Path("ports");
    o.hardwarePorts = false;
    o.linkTiming = {.settleQuietMs = 10, .settleMaxMs = 50};
    return o;
  }

  // Starts a simulated unit that registers its port in the watched folder, with its IMEI
  // overwritten so each row can be told apart. An optional fault is attached to SetApn. A failed
  // start records a test failure and returns null.
  std::unique_ptr<sim::Simulator> Plug(const std::string& imei,
                                       std::optional<sim::Fault> setApn = std::nullopt) {
    sim::SimulatorOptions options;
    options.behaviour.connectDelay = std::chrono::milliseconds(0);
    options.registerPort = true;
    options.portsFolder = Path("ports");
    options.adjustState = [imei](sim::DeviceState& s) {
      *s.Value("imei") = sim::Bytes(imei.begin(), imei.end());
    };
    if (setApn) options.faults.Add(wire::cmd::kSetApn, *setApn);
    std::string error;
    auto unit = sim::Simulator::Start(std::move(options), error);
    EXPECT_TRUE(unit) << error;
    return unit;
  }

  QTemporaryDir folder_;
};

TEST_F(StationViewTest, EachVerdictTurnsItsPortsRowGreenOrRed) {
  StationView view(Defaults());
  view.profileEdit().setText(QString::fromStdString(Path("base.json")));
  view.testBox(station::HardwareTest::kGreenLed).setChecked(true);
  view.askBox().setChecked(true);
  QSignalSpy ended(&view, &StationView::unitEnded);
  QSignalSpy asked(&view, &StationView::questionAsked);
  // An empty problem label means the run was accepted, and a disabled start button shows it is
  // running.
  view.startButton().click();
  ASSERT_TRUE(view.problem().text().isEmpty()) << view.problem().text().toStdString();
  EXPECT_FALSE(view.startButton().isEnabled());

  // The green-LED test with asking on makes the first unit stop at a question until the operator
  // answers.
  auto good = Plug("356938035600101");
  ASSERT_TRUE(asked.wait(30000));
  EXPECT_EQ(view.question().text(), QString::fromStdString(good->portPath()) +
                                        ", IMEI 356938035600101: Горит зелёный светодиод?");
  view.yesButton().click();
  ASSERT_TRUE(ended.wait(30000));
  // The kForget fault makes this unit's SetApn fail, so it ends in error without reaching the LED
  // test.
  auto bad = Plug("356938035600102", sim::Fault{sim::FaultKind::kForget});
  ASSERT_TRUE(ended.wait(30000));

  QTableWidget& rows = view.rows();
  ASSERT_EQ(rows.rowCount(), 2);
  // Finds the row whose first column is the given port path, or -1 if no row has it.
  const auto row = [&](const std::string& port) {
    for (int r = 0; r < rows.rowCount(); ++r) {
      if (rows.item(r, 0)->text().toStdString() == port) return r;
    }
    return -1;
  };
  const int green = row(good->portPath());
  const int red = row(bad->portPath());
  ASSERT_GE(green, 0);
  ASSERT_GE(red, 0);
  EXPECT_TRUE(rows.item(green, 2)->text().startsWith("ГОТОВО ("))
      << rows.item(green, 2)->text().toStdString();
  EXPECT_EQ(rows.item(green, 1)->text(), "356938035600101");
  EXPECT_EQ(rows.item(red, 2)->text(), "ОШИБКА: SetApn did not take");
  // The row colour is checked by comparing channels: green outweighs red on the good row, and the
  // reverse on the failed one.
  EXPECT_GT(rows.item(green, 2)->background().color().green(),
            rows.item(green, 2)->background().color().red());
  EXPECT_GT(rows.item(red, 2)->background().color().red(),
            rows.item(red, 2)->background().color().green());
  EXPECT_TRUE(view.counters().text().startsWith("Готово: 1   Ошибок: 1"))
      << view.counters().text().toStdString();
  // Only the good unit was asked, because the failed write ended the second unit before its test.
  EXPECT_EQ(asked.count(), 1) << "the failed write never reached its test";

  QSignalSpy stopped(&view, &StationView::runEnded);
  // Stopping ends the run and re-enables the start button.
  view.stopButton().click();
  ASSERT_TRUE(stopped.wait(30000));
  EXPECT_TRUE(view.startButton().isEnabled());
}

TEST_F(StationViewTest, StopWhileAQuestionWaitsEndsTheUnitAsStopped) {
  StationView view(Defaults());
  view.profileEdit().setText(QString::fromStdString(Path("base.json")));
  view.testBox(station::HardwareTest::kVibro).setChecked(true);
  view.askBox().setChecked(true);
  QSignalSpy ended(&view, &StationView::unitEnded);
  QSignalSpy asked(&view, &StationView::questionAsked);
  QSignalSpy stopped(&view, &StationView::runEnded);
  view.startButton().click();
  auto unit = Plug("356938035600103");
  ASSERT_TRUE(asked.wait(30000));
  EXPECT_TRUE(view.question().text().endsWith("Вибрирует устройство?"));
  // Stopping while the vibration question is open ends the unit as stopped and disables the answer
  // buttons.
  view.stopButton().click();
  ASSERT_TRUE(ended.wait(30000));
  EXPECT_TRUE(view.rows().item(0, 2)->text().startsWith("ОСТАНОВЛЕНО: "));
  EXPECT_FALSE(view.yesButton().isEnabled());
  // runEnded may already have fired before the wait, so a count of one is accepted without
  // waiting.
  ASSERT_TRUE(stopped.count() == 1 || stopped.wait(30000));
}

}  // namespace
}  // namespace tarvo::ui
