// The store against both engines: what goes in comes out, nothing twice,
// the unit's events found by IMEI, the pool's rows one to a unit, and a
// store newer than the program left alone.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "history/migrations.h"
#include "history/postgres_connection.h"
#include "history/sqlite_connection.h"
#include "history/store.h"
#include "history_fixture.h"

namespace tarvo::history {
namespace {

// Each test runs once per engine. SetUp makes a fresh target in folder_ and skips when that engine
// has no store available.
class StoreTest : public testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    auto target = FreshTarget(GetParam(), folder_);
    if (!target) GTEST_SKIP() << "no store of this engine";
    target_ = *target;
    store_ = OpenOrFail();
  }

  // A failed open records a non-fatal failure and returns whatever value came back, so callers
  // must not assume it is non-null.
  std::unique_ptr<Store> OpenOrFail(StoreOptions options = {}) {
    auto opened = Store::Open(target_, options);
    EXPECT_TRUE(opened.ok()) << opened.error;
    return std::move(opened.value);
  }

  HistoryFolder folder_;
  StoreTarget target_;
  std::unique_ptr<Store> store_;
};

// Two events go in twice; only two may come out.
TEST_P(StoreTest, EventsComeBackAsRecordedNewestFirstAndNeverTwice) {
  Event first = SampleEvent("350000000000001", "read-all", 1);
  first.identity.imsi = "250011234567890";
  first.identity.deviceId = "A1B2";
  first.identity.versions = {{"about.fw_version", "1.2"}, {"about.gsm_version", "EG91"}};
  first.changes.push_back({"lora.dev_eui", "0011", std::nullopt});
  // Quotes and SQL text in an outcome line must be stored as data and read back unchanged.
  first.outcome.push_back("a line with 'quotes', \"doubles\" and ; DROP TABLE events; --");
  Event second = SampleEvent("350000000000001", "set", 2);
  second.changes.clear();
  // Append reports success as an empty error string.
  ASSERT_EQ(store_->Append(std::vector{first, second}), "");
  // The same events again, as a retried delivery brings them.
  ASSERT_EQ(store_->Append(std::vector{first, second}), "");

  const auto listed = store_->List({.imei = "350000000000001"});
  ASSERT_TRUE(listed.ok()) << listed.error;
  ASSERT_EQ(listed.value.size(), 2u);
  // The second event is listed before the first.
  EXPECT_EQ(listed.value[0].event.id, second.id);
  EXPECT_EQ(listed.value[1].event.id, first.id);

  // A 10-character prefix of the id is enough for Find to pick out one event.
  const auto found = store_->Find(first.id.substr(0, 10));
  ASSERT_TRUE(found.ok()) << found.error;
  // Full equality covers the identity, the versions, the change whose after is nullopt and the
  // quoted outcome line.
  EXPECT_EQ(found.value.event, first);
  const auto info = store_->Info();
  ASSERT_TRUE(info.ok()) << info.error;
  // The repeated Append added nothing: the count is 2, not 4.
  EXPECT_EQ(info.value.events, 2);
  EXPECT_EQ(info.value.schemaVersion, KnownSchemaVersion());
}

TEST_P(StoreTest, FindsByImeiDeviceIdAndTime) {
  Event old = SampleEvent("350000000000001", "get", 1);
  // The two times sit one millisecond apart on either side of the since bound used below.
  old.at = "2026-11-30T23:59:59.999Z";
  Event recent = SampleEvent("350000000000001", "set", 2);
  recent.at = "2026-12-01T00:00:00.000Z";
  Event other = SampleEvent("350000000000002", "set", 3);
  other.identity.deviceId = "DEV-2";
  ASSERT_EQ(store_->Append(std::vector{old, recent, other}), "");

  const auto count = [&](const EventQuery& query) {
    const auto listed = store_->List(query);
    EXPECT_TRUE(listed.ok()) << listed.error;
    return listed.value.size();
  };
  EXPECT_EQ(count({}), 3u);
  EXPECT_EQ(count({.imei = "350000000000001"}), 2u);
  // Only the event at or after the bound counts, so the one a millisecond earlier is left out.
  EXPECT_EQ(count({.imei = "350000000000001", .since = "2026-12-01"}), 1u);
  EXPECT_EQ(count({.deviceId = "DEV-2"}), 1u);
  // An IMEI written as SQL matches nothing, because it is compared as a value.
  EXPECT_EQ(count({.imei = "' OR 1=1 --"}), 0u);
  EXPECT_EQ(count({.limit = 1}), 1u);
  EXPECT_FALSE(store_->Find("zzzzzzzz").ok());
  // A three-character prefix is refused even if it would match.
  EXPECT_FALSE(store_->Find("abc").ok()) << "too short to name one event";
}

TEST_P(StoreTest, EventsBeforeTheImeiJoinTheUnitWhenAReadBringsIt) {
  Event connect = SampleEvent("", "connect", 1);
  connect.connectionId = "connection-7";
  Event get = SampleEvent("", "get", 2);
  get.connectionId = "connection-7";
  Event readAll = SampleEvent("350000000000007", "read-all", 3);
  readAll.connectionId = "connection-7";
  readAll.identity.deviceId = "DEV-7";
  Event elsewhere = SampleEvent("", "connect", 4);
  elsewhere.connectionId = "connection-8";
  ASSERT_EQ(store_->Append(std::vector{connect, get}), "");
  // The IMEI arrives in a later batch than the connection's first events, and beside an event of
  // another connection.
  ASSERT_EQ(store_->Append(std::vector{elsewhere, readAll}), "");

  const auto unit = store_->UnitRecord("350000000000007");
  ASSERT_TRUE(unit.ok()) << unit.error;
  // UnitRecord gathers the three events of connection-7 and leaves out connection-8.
  ASSERT_EQ(unit.value.size(), 3u);
  EXPECT_EQ(unit.value[0].event.kind, "connect");
  // The connect event, recorded with an empty IMEI, now carries the device id the read brought.
  EXPECT_EQ(unit.value[0].event.identity.deviceId, "DEV-7");
  EXPECT_EQ(unit.value[0].event.changes.size(), 2u);
  // A device-id search finds the joined events too, not only the read-all.
  EXPECT_EQ(store_->List({.deviceId = "DEV-7"}).value.size(), 3u);
}

TEST_P(StoreTest, PoolGivesEachRowToOneUnitAndTheSameRowAgain) {
  std::vector<std::string> values;
  // Forty distinct rows, one for each unit claimed below.
  for (int i = 0; i < 40; ++i) values.push_back("{\"lora.dev_eui\":\"" + std::to_string(i) + "\"}");
  ASSERT_EQ(store_->SeedPool("line-1", values), "");

  // Four stations claim for 10 units each at once, each unit twice.
  std::vector<std::vector<std::string>> claimed(4);
  std::vector<std::thread> stations;
  for (int s = 0; s < 4; ++s) {
    // Each station opens its own Store, so the claims race through separate connections.
    stations.emplace_back([&, s] {
      auto station = Store::Open(target_, {});
      ASSERT_TRUE(station.ok()) << station.error;
      for (int u = 0; u < 10; ++u) {
        // Unit numbers run from 0 to 39 across the stations; station 2, unit 3 gives
        // "3500000000023".
        const std::string unit = "35000000000" + std::to_string(s * 10 + u);
        const auto once = station.value->ClaimPoolValue("line-1", unit);
        const auto again = station.value->ClaimPoolValue("line-1", unit);
        ASSERT_TRUE(once.ok() && again.ok()) << once.error << again.error;
        ASSERT_TRUE(once.value.has_value());
        // A second claim by the same unit returns its first row rather than a new one.
        EXPECT_EQ(once.value, again.value);
        claimed[s].push_back(*once.value);
      }
    });
  }
  for (auto& station : stations) station.join();
  std::set<std::string> distinct;
  for (const auto& list : claimed) distinct.insert(list.begin(), list.end());
  // Forty claims that yield forty distinct rows mean no row went to two units.
  EXPECT_EQ(distinct.size(), 40u);

  // With every row taken, a new unit still gets ok but no value.
  const auto exhausted = store_->ClaimPoolValue("line-1", "350000000009999");
  ASSERT_TRUE(exhausted.ok()) << exhausted.error;
  EXPECT_FALSE(exhausted.value.has_value());
  // Claiming from a pool that was never seeded gives no value.
  EXPECT_FALSE(store_->ClaimPoolValue("line-2", "350000000000001").value.has_value());
}

TEST_P(StoreTest, SeedingAPoolAddsOnlyTheValuesItLacks) {
  std::vector<std::string> values;
  for (int i = 0; i < 20; ++i) values.push_back("{\"row\":" + std::to_string(i) + "}");
  // Two stations read the same units file at once.
  std::vector<std::thread> stations;
  for (int s = 0; s < 2; ++s) {
    // Both stations seed the same 20 rows at once, and neither may report an error.
    stations.emplace_back([&] {
      auto station = Store::Open(target_, {});
      ASSERT_TRUE(station.ok()) << station.error;
      EXPECT_EQ(station.value->SeedPool("units", values), "");
    });
  }
  for (auto& station : stations) station.join();
  const auto first = store_->ClaimPoolValue("units", "350000000000001");
  ASSERT_TRUE(first.ok() && first.value) << first.error;
  // A restart with five rows added to the file.
  for (int i = 20; i < 25; ++i) values.push_back("{\"row\":" + std::to_string(i) + "}");
  // Reseeding with 25 rows must add only the 5 new ones.
  ASSERT_EQ(store_->SeedPool("units", values), "");
  std::set<std::string> given{*first.value};
  for (int u = 2; u <= 25; ++u) {
    // Units 2 to 25 make 24 more claims, for example u = 2 gives "350000000000012". With the first
    // claim that is 25.
    const auto claim = store_->ClaimPoolValue("units", "3500000000000" + std::to_string(u + 10));
    ASSERT_TRUE(claim.ok() && claim.value) << claim.error << " unit " << u;
    given.insert(*claim.value);
  }
  EXPECT_EQ(given.size(), 25u) << "each value once, none given twice";
  // A 26th claim finds nothing, so concurrent or repeated seeding stored no extra copies.
  EXPECT_FALSE(store_->ClaimPoolValue("units", "350000000009999").value.has_value());
}

TEST_P(StoreTest, NewerSchemaIsRefusedAndLeftAsItIs) {
  ASSERT_EQ(store_->Append(std::vector{SampleEvent("350000000000001", "set", 1)}), "");
  // The store is closed before the raw connection edits the schema table.
  store_.reset();
  // What a later program's migration would leave.
  std::unique_ptr<SqlConnection> raw =
      GetParam() == Engine::kSqlite
          ? std::move(OpenSqlite(target_.location, SqliteAccess::kReadWrite).connection)
          : std::move(OpenPostgres(target_.location).connection);
  ASSERT_TRUE(raw);
  ASSERT_TRUE(raw->Run("INSERT INTO schema_migrations VALUES (999, '0999_later', 'x')").ok());
  // The error_code overload throws nothing when the location is not a file, so both calls still
  // give comparable values.
  const auto fileTime = [&] {
    std::error_code ec;
    return std::filesystem::last_write_time(target_.location, ec);
  };
  const auto before = fileTime();

  // Writable and read-only opens alike must refuse the newer store.
  for (const bool readOnly : {false, true}) {
    const auto opened = Store::Open(target_, {.readOnly = readOnly});
    EXPECT_FALSE(opened.ok());
    EXPECT_NE(opened.error.find("newer than this program"), std::string::npos) << opened.error;
  }
  // An unchanged write time shows the refused opens wrote nothing to the file.
  EXPECT_EQ(fileTime(), before);
  const auto versions = raw->Run("SELECT count(*), max(version) FROM schema_migrations");
  ASSERT_TRUE(versions.ok()) << versions.error;
  // One row more than the known version: the inserted row joins the existing ones, and the refused
  // opens added or removed none.
  EXPECT_EQ(versions.rows[0][0], std::to_string(KnownSchemaVersion() + 1));
  EXPECT_EQ(raw->Run("SELECT count(*) FROM events").rows[0][0], "1");
}

// EngineName turns each engine into the suffix of the test names.
INSTANTIATE_TEST_SUITE_P(BothEngines, StoreTest,
                         testing::Values(Engine::kSqlite, Engine::kPostgres), EngineName);

}  // namespace
}  // namespace tarvo::history
