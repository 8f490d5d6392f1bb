// `tarvoconfig-cli history` over a store with a few events: the list in its
// three forms, one event's settings, the service record, the store's facts,
// and the messages of a store that cannot be reached.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/history_command.h"
#include "cli/history_recording.h"
#include "history/store.h"
#include "history_fixture.h"

namespace tarvo::history {
namespace {

struct Run {
  int status;
  std::string out;
  std::string err;
};

Run History(std::vector<std::string> args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = cli::HistoryCommand(args, out, err);
  return {status, out.str(), err.str()};
}

class HistoryCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    auto store = Store::Open({Engine::kSqlite, db_}, {});
    ASSERT_TRUE(store.ok()) << store.error;
    first_ = SampleEvent("350000000000001", "read-all", 1);
    first_.at = "2026-12-01T08:00:00.000Z";
    first_.identity.versions = {{"about.fw_version", "1.2"}};
    first_.changes.push_back({"general.name", "a,b", "<b>\"x\"</b>"});
    second_ = SampleEvent("350000000000001", "set", 2);
    second_.at = "2026-12-02T08:00:00.000Z";
    Event other = SampleEvent("350000000000002", "connect", 3);
    ASSERT_EQ(store.value->Append(std::vector{first_, second_, other}), "");
  }

  HistoryFolder folder_;
  std::string db_ = (folder_.root() / "history.sqlite").string();
  Event first_;
  Event second_;
};

TEST_F(HistoryCommandTest, ListsOneUnitNewestFirstInEachForm) {
  const auto plain = History({"--imei", "350000000000001", "--db", db_});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_LT(plain.out.find(second_.id.substr(0, 12)), plain.out.find(first_.id.substr(0, 12)));
  EXPECT_EQ(plain.out.find("350000000000002"), std::string::npos);

  const auto json = History({"--imei", "350000000000001", "--json", "--db", db_});
  ASSERT_EQ(json.status, 0) << json.err;
  const auto list = nlohmann::json::parse(json.out);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["id"], second_.id);
  EXPECT_EQ(list[1]["versions"]["about.fw_version"], "1.2");

  const auto csv = History({"--since", "2026-12-02", "--csv", "--db", db_});
  ASSERT_EQ(csv.status, 0) << csv.err;
  std::istringstream lines(csv.out);
  std::string header;
  std::getline(lines, header);
  EXPECT_EQ(header, "id,at,kind,imei,imsi,device_id,operator,station,program,version,port");
  int rows = 0;
  for (std::string line; std::getline(lines, line);) ++rows;
  EXPECT_EQ(rows, 2);
}

TEST_F(HistoryCommandTest, ShowsOneEventsSettingsBeforeAndAfter) {
  const auto shown = History({"show", first_.id.substr(0, 8), "--db", db_});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("setting   mqtt.server: old.example → new.example"), std::string::npos)
      << shown.out;
  EXPECT_NE(shown.out.find("setting   general.name: — → Бригада №1"), std::string::npos);
  EXPECT_NE(shown.out.find("outcome   Set MQTT server...   OK"), std::string::npos);

  const auto missing = History({"show", "ffffffffff", "--db", db_});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no event ffffffffff"), std::string::npos) << missing.err;
}

TEST_F(HistoryCommandTest, ExportsAPrintableServiceRecordOfOneUnit) {
  const auto file = folder_.root() / "record.html";
  const auto exported =
      History({"export", "--imei", "350000000000001", "--html", file.string(), "--db", db_});
  ASSERT_EQ(exported.status, 0) << exported.err;
  std::ifstream in(file);
  const std::string html((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(html.find("<th>about.fw_version</th><td>1.2</td>"), std::string::npos);
  EXPECT_NE(html.find("&lt;b&gt;&quot;x&quot;&lt;/b&gt;"), std::string::npos) << "escaped";
  EXPECT_EQ(html.find("<b>\"x\"</b>"), std::string::npos);
  EXPECT_LT(html.find("read-all"), html.find(" set</h3>")) << "oldest first";

  const auto none = History({"export", "--imei", "1", "--html", file.string(), "--db", db_});
  EXPECT_EQ(none.status, 1);
}

TEST_F(HistoryCommandTest, InfoSaysWhereWhatAndHowMany) {
  const auto info = History({"--info", "--db", db_});
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("engine    SQLite"), std::string::npos);
  EXPECT_NE(info.out.find("events    3"), std::string::npos);
  EXPECT_NE(info.out.find("kept as salted fingerprints"), std::string::npos);

  const auto fresh = (folder_.root() / "kept.sqlite").string();
  const auto made = History({"init", "--keep-secrets", "--db", fresh});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.out.find("secrets   kept in clear"), std::string::npos);
  EXPECT_EQ(History({"init", "--keep-secrets", "--db", db_}).status, 1)
      << "an existing store keeps what it was made with";
}

TEST(HistoryCommand, NoStoreYetIsAnEmptyHistory) {
  HistoryFolder folder;
  const auto db = (folder.root() / "history.sqlite").string();
  const auto json = History({"--json", "--db", db});
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out, "[]\n");
  EXPECT_FALSE(std::filesystem::exists(db)) << "listing makes no store";
  EXPECT_EQ(History({"show", "abcdef12", "--db", db}).status, 1);
}

TEST(HistoryCommand, WordsThatDoNotFitAreUsageErrors) {
  for (const std::vector<std::string>& args : {
           std::vector<std::string>{"--imei", "1", "--device-id", "2"},
           {"--json", "--csv"},
           {"--since", "yesterday"},
           {"show"},
           {"export", "--imei", "1"},
           {"frobnicate"},
           {"--keep-secrets"},
       }) {
    EXPECT_EQ(History(args).status, 2) << testing::PrintToString(args);
  }
}

TEST(HistoryCommand, UnreachableServerIsReportedWithoutItsPassword) {
  HistoryFolder folder;
  const std::string url = "postgresql://desk:Pa55w0rd@/tarvo?host=" + folder.root().string();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--db", url}, {"--info", "--db", url}}) {
    const auto run = History(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("desk:***@"), std::string::npos) << run.err;
    EXPECT_EQ((run.out + run.err).find("Pa55w0rd"), std::string::npos) << run.err;
  }
}

TEST(CommandRecorder, SaysOnceOnStandardErrorThatEventsWait) {
  HistoryFolder folder;
  // The spool goes beside the default store, in this folder.
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string restore = saved != nullptr ? saved : "";
  ::setenv("XDG_DATA_HOME", folder.root().c_str(), 1);
  const auto broken = folder.root() / "a-folder";
  std::filesystem::create_directory(broken);
  std::ostringstream err;
  {
    cli::CommandRecorder recording(broken.string());
    recording.recorder().Record(SampleEvent("350000000000001", "set", 1));
    recording.recorder().Record(SampleEvent("350000000000001", "set", 2));
    recording.Finish(err);
    recording.Finish(err);
  }
  EXPECT_EQ(err.str(), "tarvoconfig-cli: history not recorded, 2 queued: " + broken.string() +
                           " is a folder, not a history file\n");
  EXPECT_TRUE(std::filesystem::exists(folder.root() / "tarvoconfig" / "history-spool.sqlite"));

  // Once the store can be written, the next command delivers them quietly.
  std::ostringstream quiet;
  std::filesystem::remove(broken);
  {
    cli::CommandRecorder recording(broken.string());
    recording.Finish(quiet);
  }
  EXPECT_EQ(quiet.str(), "");
  auto store = Store::Open({Engine::kSqlite, broken.string()}, {.readOnly = true});
  ASSERT_TRUE(store.ok()) << store.error;
  EXPECT_EQ(store.value->List({}).value.size(), 2u);
  if (saved != nullptr) {
    ::setenv("XDG_DATA_HOME", restore.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
}  // namespace tarvo::history
