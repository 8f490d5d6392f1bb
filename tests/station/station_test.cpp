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

constexpr const char* kBaseProfile =
    R"({"format": "tarvoconfig-profile", "version": 1, "data": {"apn": "factory.apn"}})";

std::string Imei(int n) {
  std::string digits = std::to_string(n);
  return "3569380356" + std::string(5 - digits.size(), '0') + digits;
}

class StationTest : public testing::Test {
 protected:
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
    for (int n : own) text += Imei(n) + ",own-" + std::to_string(n) + ",secret-" + Imei(n) + "\n";
    for (int p = 0; p < pool; ++p) text += ",pool-" + std::to_string(p) + ",pool-secret\n";
    Write("units.csv", text);
  }

  history::HistoryFolder folder_;
  history::StoreTarget target_;
};

TEST_F(StationTest, TenUnitsOverThreePortsEachGetTheBaseAndTheirOwnValues) {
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
  for (; next < 3; ++next) line.Plug({Imei(next)});
  std::set<std::string> imeis;
  for (int verdict = 0; verdict < 10; ++verdict) {
    const UnitReport report = verdicts.Next();
    EXPECT_EQ(report.verdict, Verdict::kDone) << VerdictLine(report);
    EXPECT_TRUE(VerdictLine(report).starts_with("DONE IMEI " + report.identity.imei + " ("))
        << VerdictLine(report);
    imeis.insert(report.identity.imei);
    line.Unplug(report.port);
    if (next < 10) line.Plug({Imei(next++)});
  }
  const StationCounters counted = running.Join();
  EXPECT_EQ(counted.done, 10u);
  EXPECT_EQ(imeis.size(), 10u);

  std::set<std::string> poolNames;
  for (int n = 0; n < 10; ++n) {
    const std::string imei = Imei(n);
    SCOPED_TRACE(imei);
    EXPECT_EQ(line.Held(imei, "apn"), "factory.apn");
    const std::string name = line.Held(imei, "mqttUsername");
    if (n == 1 || n == 4 || n == 7) {
      EXPECT_EQ(name, "own-" + std::to_string(n));
      EXPECT_EQ(line.Held(imei, "mqttPassword"), "secret-" + imei);
    } else {
      EXPECT_TRUE(name.starts_with("pool-")) << name;
      poolNames.insert(name);
    }
  }
  EXPECT_EQ(poolNames.size(), 7u) << "no pool row given twice";

  // One report line and one history event a unit; secrets only as fingerprints.
  const auto lines = ReadReport(Read("report.jsonl"));
  ASSERT_EQ(lines.size(), 10u);
  for (const auto& unit : lines) {
    EXPECT_EQ(unit["verdict"], "done");
    EXPECT_TRUE(unit["values"]["mqtt.password"].get<std::string>().starts_with("fp:"));
    EXPECT_EQ(unit["steps"].size(), 8u) << unit["steps"].dump();
  }
  auto store = history::Store::Open(target_, {});
  ASSERT_TRUE(store.ok()) << store.error;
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
  EXPECT_EQ(VerdictLine(skipped), "SKIPPED IMEI " + Imei(4) + ": already provisioned");
}

TEST_F(StationTest, AVerdictNamesTheStepThatFailed) {
  WriteUnits({}, 2);
  struct Case {
    const char* name;
    SimUnit unit;
    std::string reason;
  };
  const Case cases[] = {
      {"a setting that did not take",
       {Imei(20), {{cmd::kSetApn, {sim::FaultKind::kForget}}}},
       "SetApn did not take"},
      {"pulled out mid-write",
       {Imei(21), {{cmd::kSetApn, {sim::FaultKind::kUnplug}}}},
       "unplugged during SetApn"},
      {"the pool is empty", {Imei(22)}, "no values left in the pool"},
  };
  StationOptions options = Options(std::size(cases) + 1);
  options.unitsPath = (folder_.root() / "units.csv").string();
  SimLine line(options.virtualFolder);
  VerdictQueue verdicts;
  RunningStation running(options, verdicts);
  ASSERT_TRUE(running.ok());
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
  EXPECT_EQ(back.verdict, Verdict::kDone) << VerdictLine(back);
  EXPECT_EQ(back.valuesFrom, "pool");
  EXPECT_EQ(running.Join().failed, 3u);
}

}  // namespace
}  // namespace tarvo::station
