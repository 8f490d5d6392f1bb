// What the command line records of its device operations, against the
// simulated device: one event per operation with its settings before and
// after, a log that stays byte for byte the same, and a store that cannot be
// written costing one line on standard error and nothing else.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "cli/profile_commands.h"
#include "cli/run_command.h"
#include "history/store.h"
#include "history_fixture.h"
#include "sim/simulator.h"
#include "sim/state_json.h"

namespace tarvo::history {
namespace {

struct Ran {
  int status;
  std::string out;
  std::string err;
};

using Command = int (*)(std::span<const std::string>, std::ostream&, std::ostream&);

Ran Cli(Command command, std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = command(args, out, err);
  return {status, out.str(), err.str()};
}

int RunOperations(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  return cli::RunCommand(args, out, err);
}
template <int (*Profile)(std::span<const std::string>, std::ostream&, std::ostream&,
                         const cli::SessionOptions&)>
int WithoutBar(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  return Profile(args, out, err, {});
}

class CommandRecording : public testing::Test {
 protected:
  void SetUp() override {
    // The default store and its spool go to a folder of the test's own.
    ::setenv("XDG_DATA_HOME", folder_.root().c_str(), 1);
    ::unsetenv("TARVOCONFIG_DB");
    sim::SimulatorOptions options;
    options.behaviour.connectDelay = std::chrono::milliseconds(0);
    const auto applied = sim::ApplyStateJson({{"apn", "iot.example"}}, options.state);
    ASSERT_TRUE(applied) << applied.error();
    std::string error;
    sim_ = sim::Simulator::Start(std::move(options), error);
    ASSERT_NE(sim_, nullptr) << error;
  }

  // Every event in the store, oldest first.
  std::vector<Event> Events() {
    auto store = Store::Open({Engine::kSqlite, db_}, {.readOnly = true});
    EXPECT_TRUE(store.ok()) << store.error;
    if (!store.ok()) return {};
    auto listed = store.value->List({});
    std::sort(listed.value.begin(), listed.value.end(),
              [](const StoredEvent& a, const StoredEvent& b) { return a.seq < b.seq; });
    std::vector<Event> events;
    // A listing leaves the changes out; each event is looked up whole.
    for (const auto& stored : listed.value) {
      events.push_back(store.value->Find(stored.event.id).value.event);
    }
    return events;
  }

  static std::optional<SettingChange> ChangeOf(const Event& event, std::string_view key) {
    for (const auto& change : event.changes) {
      if (change.key == key) return change;
    }
    return std::nullopt;
  }

  HistoryFolder folder_;
  std::string db_ = (folder_.root() / "store.sqlite").string();
  std::unique_ptr<sim::Simulator> sim_;
};

TEST_F(CommandRecording, RunRecordsEachOperationAndLeavesTheLogAlone) {
  const std::vector<std::string> ops = {
      "--port", sim_->portPath(),  "--connect",   "SetApn", "GetApn",
      "SetApn", "ReadAllSettings", "GetVersions", "--set",  "1112=iot.example"};
  auto withDb = ops;
  withDb.insert(withDb.end(), {"--db", db_});
  const Ran recorded = Cli(RunOperations, withDb);
  ASSERT_EQ(recorded.status, cli::kAllSucceeded) << recorded.err;
  EXPECT_EQ(recorded.err, "");
  // The default store, elsewhere: the same log, byte for byte.
  const Ran plain = Cli(RunOperations, ops);
  EXPECT_EQ(plain.status, recorded.status);
  EXPECT_EQ(plain.out, recorded.out);
  EXPECT_EQ(plain.err, recorded.err);

  const auto events = Events();
  ASSERT_EQ(events.size(), 6u);
  std::vector<std::string> kinds;
  for (const auto& event : events) kinds.push_back(event.kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"connect", "set", "get", "set", "read-all", "get"}));
  EXPECT_EQ(events[0].outcome, std::vector<std::string>{"Connect: success."});
  // Before a read nothing is known of the device's value; after one, the
  // read value is the next Set's before.
  EXPECT_EQ(ChangeOf(events[1], "data.apn"),
            (SettingChange{"data.apn", std::nullopt, "iot.example"}));
  EXPECT_EQ(events[1].outcome, std::vector<std::string>{"SetApn: success."});
  EXPECT_EQ(events[2].changes,
            (std::vector<SettingChange>{{"data.apn", "iot.example", "iot.example"}}));
  EXPECT_EQ(events[2].outcome, std::vector<std::string>{"GetApn: success."});
  // One event for the whole read, which brings the identity.
  EXPECT_EQ(ChangeOf(events[4], "data.apn"),
            (SettingChange{"data.apn", "iot.example", "iot.example"}));
  EXPECT_GT(events[4].changes.size(), 40u);
  EXPECT_FALSE(events[4].identity.imei.empty());
  EXPECT_EQ(events[4].identity.imei, events[5].identity.imei);
  EXPECT_FALSE(events[5].identity.versions.empty());
  for (const auto& event : events) {
    EXPECT_EQ(event.connectionId, events[0].connectionId);
    EXPECT_EQ(event.program, "tarvoconfig-cli");
    EXPECT_EQ(event.port, sim_->portPath());
  }
  // The run without --db went to the default store.
  EXPECT_TRUE(std::filesystem::exists(folder_.root() / "tarvoconfig" / "history.sqlite"));
}

TEST_F(CommandRecording, ProfileReadAndWriteAreOneEventEach) {
  const Ran read = Cli(WithoutBar<cli::ReadCommand>, {"--port", sim_->portPath(), "--db", db_});
  ASSERT_EQ(read.status, cli::kAllSucceeded) << read.err;
  const std::string profile = (folder_.root() / "profile.json").string();
  std::ofstream(profile)
      << R"({"format": "tarvoconfig-profile", "version": 1, "data": {"apn": "new.apn"}})";
  const Ran write =
      Cli(WithoutBar<cli::WriteCommand>, {"--port", sim_->portPath(), "--db", db_, profile});
  ASSERT_EQ(write.status, cli::kAllSucceeded) << write.err;
  const Ran diff =
      Cli(WithoutBar<cli::DiffCommand>, {"--port", sim_->portPath(), "--db", db_, profile});
  EXPECT_EQ(diff.status, cli::kAllSucceeded) << diff.err;

  const auto events = Events();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].kind, "connect");
  EXPECT_EQ(events[1].kind, "profile-read");
  EXPECT_EQ(ChangeOf(events[1], "data.apn"),
            (SettingChange{"data.apn", std::nullopt, "iot.example"}));
  EXPECT_FALSE(events[1].identity.imei.empty());
  EXPECT_EQ(events[2].kind, "connect");
  EXPECT_EQ(events[3].kind, "profile-write");
  // Only what was written, as read back.
  EXPECT_EQ(events[3].changes, (std::vector<SettingChange>{{"data.apn", std::nullopt, "new.apn"}}));
  EXPECT_EQ(events[3].outcome, (std::vector<std::string>{"SetApn: success."}));
  EXPECT_EQ(events[4].kind, "connect");
}

TEST_F(CommandRecording, AStoreThatCannotBeWrittenCostsOneLineOnly) {
  const std::string folderAsStore = folder_.root().string();
  const std::vector<std::string> ops = {"--port", sim_->portPath(), "--connect", "GetApn"};
  const Ran plain = Cli(RunOperations, ops);
  auto withDb = ops;
  withDb.insert(withDb.end(), {"--db", folderAsStore});
  const Ran failed = Cli(RunOperations, withDb);
  EXPECT_EQ(failed.status, cli::kAllSucceeded);
  EXPECT_EQ(failed.out, plain.out);
  EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 1) << failed.err;
  EXPECT_NE(failed.err.find("history not recorded, 2 queued"), std::string::npos) << failed.err;

  const Ran read =
      Cli(WithoutBar<cli::ReadCommand>, {"--port", sim_->portPath(), "--db", folderAsStore});
  EXPECT_EQ(read.status, cli::kAllSucceeded);
  EXPECT_NE(read.err.find("history not recorded, 4 queued"), std::string::npos) << read.err;
}

}  // namespace
}  // namespace tarvo::history
