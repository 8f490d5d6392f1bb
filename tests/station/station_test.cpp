// The station end to end on simulated units: units plugged into a
// virtual-port folder one after another, their verdicts, what each unit
// holds afterwards, the history and the report.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "../history/history_fixture.h"
#include "station/report_file.h"
#include "station_line.h"
#include "wire/command_codes.h"

namespace tarvo::station {
namespace {

using history::Engine;
namespace cmd = wire::cmd;

// The base profile written as base.json; every unit, whether its values come from its own row or
// the pool, must end up holding its apn.
constexpr const char* kBaseProfile =
    R"({"format": "tarvoconfig-profile", "version": 1, "data": {"apn": "factory.apn"}})";

// A 15-digit IMEI made of the fixed 10-digit prefix and n zero-padded to five digits, so Imei(4)
// ends in 00004 and Imei(40) in 00040. Tests later read n back from those last five digits.
std::string Imei(int n) {
  std::string digits = std::to_string(n);
  return "3569380356" + std::string(5 - digits.size(), '0') + digits;
}

class StationTest : public testing::Test {
 protected:
  // Every test starts with the base profile on disk and an SQLite history inside the test's
  // folder. The PostgreSQL test replaces target_ before it builds any options.
  void SetUp() override {
    Write("base.json", kBaseProfile);
    target_ = {Engine::kSqlite, (folder_.root() / "history.sqlite").string()};
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder_.root() / name) << text;
  }

  std::string Read(const std::string& name) {
    std::ifstream in(folder_.root() / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The virtual-port folder and its spool file are both named after `ports`, so two stations in
  // one test need different names to keep their ports and spools apart. Hardware ports are off and
  // the link's settle times are cut short for the simulator.
  StationOptions Options(std::size_t count, const std::string& ports = "ports") {
    StationOptions o;
    o.profilePath = (folder_.root() / "base.json").string();
    o.virtualFolder = folder_.root() / ports;
    o.count = count;
    o.hardwarePorts = false;
    o.store = target_;
    o.spoolPath = folder_.root() / (ports + ".spool");
    o.linkTiming = {.settleQuietMs = 10, .settleMaxMs = 50};
    return o;
  }

  // A units file: rows for the given IMEIs, then `pool` rows for anyone.
  void WriteUnits(const std::vector<int>& own, int pool) {
    std::string text = "voice.imei,mqtt.username,mqtt.password\n";
    // Own row n ties Imei(n) to username own-n and password secret-<IMEI>, and the test later
    // reads these back from the unit.
    for (int n : own) text += Imei(n) + ",own-" + std::to_string(n) + ",secret-" + Imei(n) + "\n";
    // Pool rows leave the IMEI cell empty, so any unit without its own row may take one; the
    // usernames pool-0, pool-1 and so on tell the rows apart.
    for (int p = 0; p < pool; ++p) text += ",pool-" + std::to_string(p) + ",pool-secret\n";
    Write("units.csv", text);
  }

  history::HistoryFolder folder_;
  history::StoreTarget target_;
};

TEST_F(StationTest, TenUnitsOverThreePortsEachGetTheBaseAndTheirOwnValues) {
  // There are own rows for units 1, 4 and 7 and eight pool rows for the seven other units, so one
  // pool row is left over.
  WriteUnits({1, 4, 7}, 8);
  StationOptions options = Options(10);
  options.unitsPath = (folder_.root() / "units.csv").string();
  options.reportPath = (folder_.root() / "report.jsonl").string();
  options.tests = {HardwareTest::kGreenLed, HardwareTest::kVibro};
  SimLine line(options.virtualFolder);
  VerdictQueue verdicts;
  RunningStation running(options, verdicts);
  ASSERT_TRUE(running.ok());

  int next = 0;
  // Only three units are plugged at first; the rest wait until a port frees.
  for (; next < 3; ++next) line.Plug({Imei(next)});
  std::set<std::string> imeis;
  // Each verdict frees its port, and that port takes the next unit, so at most three are plugged
  // at a time until all ten have been in.
  for (int verdict = 0; verdict < 10; ++verdict) {
    const UnitReport report = verdicts.Next();
    EXPECT_EQ(report.verdict, Verdict::kDone) << VerdictLine(report);
    EXPECT_TRUE(VerdictLine(report).starts_with("DONE IMEI " + report.identity.imei + " ("))
        << VerdictLine(report);
    imeis.insert(report.identity.imei);
    line.Unplug(report.port);
    if (next < 10) line.Plug({Imei(next++)});
  }
  // Join is called only after all ten verdicts, with count set to 10, and must report ten done.
  const StationCounters counted = running.Join();
  EXPECT_EQ(counted.done, 10u);
  EXPECT_EQ(imeis.size(), 10u);

  std::set<std::string> poolNames;
  for (int n = 0; n < 10; ++n) {
    const std::string imei = Imei(n);
    SCOPED_TRACE(imei);
    // Every unit holds the base profile's apn, whatever row it got.
    EXPECT_EQ(line.Held(imei, "apn"), "factory.apn");
    const std::string name = line.Held(imei, "mqttUsername");
    // Units 1, 4 and 7 have their own rows, and each of the other seven must have drawn a pool
    // row.
    if (n == 1 || n == 4 || n == 7) {
      EXPECT_EQ(name, "own-" + std::to_string(n));
      EXPECT_EQ(line.Held(imei, "mqttPassword"), "secret-" + imei);
    } else {
      EXPECT_TRUE(name.starts_with("pool-")) << name;
      poolNames.insert(name);
    }
  }
  // Seven distinct names are expected; the set would come out smaller if one pool row went to two
  // units.
  EXPECT_EQ(poolNames.size(), 7u) << "no pool row given twice";

  // One report line and one history event a unit; secrets only as fingerprints.
  const auto lines = ReadReport(Read("report.jsonl"));
  ASSERT_EQ(lines.size(), 10u);
  for (const auto& unit : lines) {
    EXPECT_EQ(unit["verdict"], "done");
    // The password column appears in the report only as a value with an fp: prefix, never as its
    // cell text.
    EXPECT_TRUE(unit["values"]["mqtt.password"].get<std::string>().starts_with("fp:"));
    // Every unit in this run goes through the same eight steps.
    EXPECT_EQ(unit["steps"].size(), 8u) << unit["steps"].dump();
  }
  auto store = history::Store::Open(target_, {});
  ASSERT_TRUE(store.ok()) << store.error;
  // Unit 4 has exactly one history record, and it is of the station-unit kind.
  const auto unit = store.value->UnitRecord(Imei(4));
  ASSERT_TRUE(unit.ok());
  ASSERT_EQ(unit.value.size(), 1u);
  EXPECT_EQ(unit.value[0].event.kind, history::kind::kStationUnit);

  // Plugged in again: the station knows it is done.
  StationOptions again = Options(1);
  again.unitsPath = options.unitsPath;
  RunningStation second(again, verdicts);
  line.Plug({Imei(4)});
  const UnitReport skipped = verdicts.Next();
  // Unit 4 is recognised from the earlier run and skipped instead of being provisioned a second
  // time.
  EXPECT_EQ(VerdictLine(skipped), "SKIPPED IMEI " + Imei(4) + ": already provisioned");
}

TEST_F(StationTest, AVerdictNamesTheStepThatFailed) {
  // There are two pool rows and no own rows; the first two cases each take one, so the third unit
  // finds the pool empty.
  WriteUnits({}, 2);
  struct Case {
    const char* name;
    SimUnit unit;
    std::string reason;
  };
  // Each case is a simulated unit with a fault injected on SetApn, paired with the reason its
  // FAILED line must give.
  const Case cases[] = {
      {"a setting that did not take",
       {Imei(20), {{cmd::kSetApn, {sim::FaultKind::kForget}}}},
       "SetApn did not take"},
      {"pulled out mid-write",
       {Imei(21), {{cmd::kSetApn, {sim::FaultKind::kUnplug}}}},
       "unplugged during SetApn"},
      {"the pool is empty", {Imei(22)}, "no values left in the pool"},
  };
  // The count leaves room for the three failing cases and the unit that comes back.
  StationOptions options = Options(std::size(cases) + 1);
  options.unitsPath = (folder_.root() / "units.csv").string();
  SimLine line(options.virtualFolder);
  VerdictQueue verdicts;
  RunningStation running(options, verdicts);
  ASSERT_TRUE(running.ok());
  // The cases run one at a time: plug the unit, wait for its verdict, then unplug it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string port = line.Plug(c.unit);
    const UnitReport report = verdicts.Next();
    EXPECT_EQ(VerdictLine(report), "FAILED IMEI " + c.unit.imei + ": " + c.reason);
    line.Unplug(port);
  }
  // The unit pulled out is taken again when it comes back, with the pool row
  // it was given the first time.
  line.Plug({Imei(21)});
  const UnitReport back = verdicts.Next();
  // The unit is done although both pool rows went out in the first round, so the second try needs
  // no new row.
  EXPECT_EQ(back.verdict, Verdict::kDone) << VerdictLine(back);
  EXPECT_EQ(back.valuesFrom, "pool");
  // Join still counts three failures; the later success of Imei(21) does not remove its failed
  // attempt.
  EXPECT_EQ(running.Join().failed, 3u);
}

// Units plugged in on every port of `line` at once; their verdicts.
std::vector<UnitReport> PlugAll(SimLine& line, VerdictQueue& verdicts, int from, int count) {
  // All units are plugged before any verdict is awaited, so the station works on them together;
  // then exactly `count` verdicts are collected.
  std::vector<std::string> ports;
  for (int n = from; n < from + count; ++n) ports.push_back(line.Plug({Imei(n)}));
  std::vector<UnitReport> reports;
  for (int n = 0; n < count; ++n) reports.push_back(verdicts.Next());
  for (const auto& port : ports) line.Unplug(port);
  return reports;
}

TEST_F(StationTest, TwoStationsOnOnePostgresPoolNeverGiveARowTwice) {
  // Both stations must share one PostgreSQL history; without a server the test is skipped.
  auto shared = history::FreshTarget(Engine::kPostgres, folder_);
  if (!shared) GTEST_SKIP() << "no PostgreSQL";
  target_ = *shared;
  // Ten pool rows serve ten units: 3 on A and 4 on B in the first round, then 3 more after A
  // restarts.
  WriteUnits({}, 10);
  const auto options = [&](const std::string& ports, std::size_t count) {
    StationOptions o = Options(count, ports);
    o.unitsPath = (folder_.root() / "units.csv").string();
    return o;
  };
  // The lines use separate port folders a and b, and through Options separate spools a.spool and
  // b.spool.
  SimLine lineA(folder_.root() / "a"), lineB(folder_.root() / "b");
  VerdictQueue verdictsA, verdictsB;
  std::vector<UnitReport> reports;
  {
    // Both stations run at once. B's units are plugged from a second thread while A's are plugged
    // here, so their draws from the pool overlap.
    RunningStation a(options("a", 3), verdictsA);
    RunningStation b(options("b", 4), verdictsB);
    ASSERT_TRUE(a.ok() && b.ok());
    std::thread plugB([&] {
      // Only plugB writes to `reports` until it is joined; after that only this thread does.
      for (auto& r : PlugAll(lineB, verdictsB, 40, 4)) reports.push_back(std::move(r));
    });
    auto fromA = PlugAll(lineA, verdictsA, 30, 3);
    plugB.join();
    reports.insert(reports.end(), fromA.begin(), fromA.end());
  }
  // Station A restarted: the pool goes on where it was.
  {
    // A new station on A's folder must give IMEIs 33 to 35 rows that the first round left unused.
    RunningStation again(options("a", 3), verdictsA);
    ASSERT_TRUE(again.ok());
    for (auto& r : PlugAll(lineA, verdictsA, 33, 3)) reports.push_back(std::move(r));
  }
  std::set<std::string> given;
  for (const auto& report : reports) {
    EXPECT_EQ(report.verdict, Verdict::kDone) << VerdictLine(report);
    const std::string imei = report.identity.imei;
    // The last five digits give n. Units 40 and above were plugged on line B and the rest on A,
    // and the username is read from the line that holds that unit.
    given.insert((std::stoi(imei.substr(10)) >= 40 ? lineB : lineA).Held(imei, "mqttUsername"));
  }
  EXPECT_EQ(given.size(), 10u) << "each of the ten rows given once";
}

TEST_F(StationTest, StoppedAtAQuestionTheUnitIsReportedStoppedAndTheRunEnds) {
  StationOptions options = Options(0);
  options.tests = {HardwareTest::kGreenLed, HardwareTest::kSound};
  options.ask = true;
  SimLine line(options.virtualFolder);
  VerdictQueue verdicts;
  // The answer is queued before the station starts, so the first question gets nullopt.
  verdicts.Answer(std::nullopt);  // as the front end answers once Stop came
  RunningStation running(options, verdicts);
  ASSERT_TRUE(running.ok());
  line.Plug({Imei(50)});
  const UnitReport report = verdicts.Next();
  running.station().Stop();
  EXPECT_EQ(VerdictLine(report), "STOPPED IMEI " + Imei(50) + ": stopped at the led1 question");
  EXPECT_EQ(report.steps.back().name, "disconnect") << "disconnected all the same";
  EXPECT_EQ(report.steps.back().outcome, "ok");
  // Only the green LED question was asked; the run ended before the sound test's question.
  EXPECT_EQ(verdicts.asked(), std::vector{HardwareTest::kGreenLed});
  // The stopped unit is counted as stopped once Join returns.
  EXPECT_EQ(running.Join().stopped, 1u);
}

}  // namespace
}  // namespace tarvo::station
