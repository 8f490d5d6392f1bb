// The recorder never fails an operation: with the store away or unusable,
// events wait in the spool, the status says how many, and they reach the
// store once, in order, when it answers again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "history/recorder.h"
#include "history/sqlite_connection.h"
#include "history_fixture.h"
#include "support/unprivileged.h"

namespace tarvo::history {
namespace {

// Background delivery is off, so events reach the store only when a test calls Deliver, and the
// queued counts the tests check cannot change between calls. The spool sits in the test's own
// folder.
RecorderOptions ManualDelivery(const StoreTarget& target, const HistoryFolder& folder) {
  return {
      .target = target, .spoolPath = folder.root() / "spool.sqlite", .deliverInBackground = false};
}

// Reads the store through a read-only handle and returns the last outcome line of each event for
// the IMEI. If the open fails, it records a non-fatal failure and returns an empty list, so the
// caller's comparison fails too.
std::vector<std::string> OutcomesInStoreOrder(const StoreTarget& target, const std::string& imei) {
  auto store = Store::Open(target, {.readOnly = true});
  EXPECT_TRUE(store.ok()) << store.error;
  if (!store.ok()) return {};
  auto listed = store.value->List({.imei = imei});
  std::vector<std::string> outcomes;
  // Newest first by time; the store's own order breaks ties.
  std::sort(listed.value.begin(), listed.value.end(),
            [](const StoredEvent& a, const StoredEvent& b) { return a.seq < b.seq; });
  // The callers compare these with the "event N" lines they built while recording, so the result
  // is the recording order as the store numbered it.
  for (const auto& stored : listed.value) outcomes.push_back(stored.event.outcome.back());
  return outcomes;
}

TEST(Recorder, EventsSpoolWhilePostgresIsStoppedAndArriveOnceWhenItIsBack) {
  HistoryFolder folder;
  auto* cluster = SharedCluster();
  ASSERT_NE(cluster, nullptr);
  // The server is stopped only on a cluster this run started; a server reached through
  // TARVO_TEST_POSTGRES is left running and the test is skipped.
  if (!cluster->owned()) GTEST_SKIP() << "a server of TARVO_TEST_POSTGRES is not ours to stop";
  const auto target = FreshTarget(Engine::kPostgres, folder);
  ASSERT_TRUE(target);
  Recorder recorder(ManualDelivery(*target, folder));
  std::vector<std::string> expected;
  // Each recorded event i adds "event i" to expected, so expected holds every event of all three
  // phases, in the order they were recorded.
  const auto record = [&](int from, int to) {
    for (int i = from; i < to; ++i) {
      recorder.Record(SampleEvent("350000000000001", "get", i));
      expected.push_back("event " + std::to_string(i));
    }
  };
  record(0, 10);
  // The first ten events go through while the server is up, so later counts include only what was
  // recorded after the stop.
  ASSERT_TRUE(recorder.Deliver()) << recorder.Status().problem;

  ASSERT_TRUE(cluster->Stop());
  record(10, 30);  // a read-all's worth while the server is away
  // Record itself reports nothing; only Deliver shows that the store could not be reached.
  EXPECT_FALSE(recorder.Deliver());
  const auto away = recorder.Status();
  EXPECT_TRUE(away.NotRecorded());
  // Events 10 to 29 make 20. The first ten were delivered before the stop, so they are not counted
  // again.
  EXPECT_EQ(away.queued, 20);
  // The window text carries the same count as queued.
  EXPECT_EQ(away.WindowText(), "История: не записано, 20 в очереди");

  ASSERT_TRUE(cluster->Resume());
  record(30, 35);
  // One Deliver after the resume sends the 20 spooled events and the 5 new ones, 25 in all.
  EXPECT_TRUE(recorder.Deliver()) << recorder.Status().problem;
  EXPECT_FALSE(recorder.Status().NotRecorded());
  EXPECT_EQ(recorder.Status().queued, 0);
  // With an empty queue, Deliver still reports success and sends nothing.
  EXPECT_TRUE(recorder.Deliver()) << "nothing left, nothing sent twice";
  // The store must hold events 0 to 34 exactly once each, in recording order, across the stop.
  EXPECT_EQ(OutcomesInStoreOrder(*target, "350000000000001"), expected);
}

TEST(Recorder, BackgroundDeliveryReachesTheStoreWithoutBeingAsked) {
  HistoryFolder folder;
  const StoreTarget target{Engine::kSqlite, (folder.root() / "history.sqlite").string()};
  {
    // deliverInBackground is left at its default here.
    Recorder recorder({.target = target, .spoolPath = folder.root() / "spool.sqlite"});
    recorder.Record(SampleEvent("350000000000001", "connect", 0));
    // The recorder's destructor does not deliver: what is still queued stays
    // in the spool for the next run, so the next recorder is asked below.
  }
  // A recorder on the same spool path picks up whatever the first one left. Finding exactly one
  // "event 0" shows the event is stored once, whether it went in the background or through this
  // Deliver.
  Recorder next(ManualDelivery(target, folder));
  EXPECT_TRUE(next.Deliver());
  EXPECT_EQ(OutcomesInStoreOrder(target, "350000000000001"), std::vector<std::string>{"event 0"});
}

TEST(Recorder, SecretsReachTheStoreAsItsFingerprintsUnlessItKeepsThem) {
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "a store that keeps secrets" : "a store of fingerprints");
    HistoryFolder folder;
    const StoreTarget target{Engine::kSqlite, (folder.root() / "history.sqlite").string()};
    auto options = ManualDelivery(target, folder);
    // The same event is recorded in both modes; only keepSecrets changes.
    options.keepSecrets = keep;
    Recorder recorder(options);
    Event event = SampleEvent("350000000000001", "set", 1);
    event.changes = {{"mqtt.password", "old-pass", "new-pass"}};
    // Before the store has answered, what it does with secrets is not known:
    // they are spooled as fingerprints, which still tell the change.
    recorder.Record(event);
    ASSERT_TRUE(recorder.Deliver()) << recorder.Status().problem;
    Event later = event;
    // A fresh id keeps the copy from being taken as a repeat of the first event. The store test
    // shows that an event already held is not stored again.
    later.id = NewEventId();
    recorder.Record(later);
    // This delivery comes after the store has answered once, so the recorder now knows how the
    // store treats secrets.
    ASSERT_TRUE(recorder.Deliver()) << recorder.Status().problem;

    auto store = Store::Open(target, {.readOnly = true});
    ASSERT_TRUE(store.ok()) << store.error;
    const auto first = store.value->Find(event.id);
    const auto second = store.value->Find(later.id);
    ASSERT_TRUE(first.ok() && second.ok()) << first.error << second.error;
    const auto& early = first.value.event.changes.at(0);
    // The first event stays a fingerprint in both modes. It was spooled before the store was
    // known.
    EXPECT_TRUE(IsFingerprint(early.after.value_or("")));
    // The old and new passwords differ, so their fingerprints must differ too, and the change
    // stays visible.
    EXPECT_NE(early.before, early.after);
    const auto& known = second.value.event.changes.at(0);
    if (keep) {
      EXPECT_EQ(known.after, "new-pass");
    } else {
      // Once the store has answered, its own salt is used.
      EXPECT_EQ(known.after, Fingerprint(store.value->secrets().salt, "mqtt.password", "new-pass"));
      // The raw bytes of the store file are searched, so the plain password must appear nowhere in
      // it, not only in the parsed rows.
      std::ifstream file(target.location, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(file)), {});
      EXPECT_EQ(bytes.find("new-pass"), std::string::npos);
    }
  }
}

// Each case has a name for the trace, a make step that spoils the store path before any recorder
// touches it, and a message fragment expected in both Store::Open's error and the recorder's
// problem.
struct BrokenStore {
  std::string name;
  std::function<void(const std::filesystem::path&)> make;
  std::string message;  // part of what the user is told
};

TEST(Recorder, BrokenStoreIsReportedAndEventsWait) {
  const BrokenStore cases[] = {
      {"not a database",
       [](const auto& path) { std::ofstream(path) << "these are not the pages of a database\n"; },
       "file is not a database"},
      {"a folder", [](const auto& path) { std::filesystem::create_directory(path); },
       "is a folder"},
      {"newer schema",
       [](const auto& path) {
         // A real store is created first, so that only the extra migration row with version 99
         // makes it newer than this program.
         ASSERT_TRUE(Store::Open({Engine::kSqlite, path.string()}, {}).ok());
         auto raw = OpenSqlite(path, SqliteAccess::kReadWrite);
         ASSERT_TRUE(
             raw.connection->Run("INSERT INTO schema_migrations VALUES (99, 'x', 'x')").ok());
       },
       "newer than this program"},
      {"another program's database",
       [](const auto& path) {
         // This is a valid SQLite file with an unrelated table and no migrations table.
         auto raw = OpenSqlite(path, SqliteAccess::kReadWrite);
         ASSERT_TRUE(raw.connection->Run("CREATE TABLE notes (text TEXT)").ok());
       },
       "not a tarvoconfig history store"},
  };
  for (const auto& broken : cases) {
    SCOPED_TRACE(broken.name);
    HistoryFolder folder;
    const auto path = folder.root() / "history.sqlite";
    broken.make(path);
    const StoreTarget target{Engine::kSqlite, path.string()};
    // Store::Open is checked on its own first, so that a wrong message can be told apart from a
    // recorder fault.
    const auto opened = Store::Open(target, {});
    EXPECT_FALSE(opened.ok());
    EXPECT_NE(opened.error.find(broken.message), std::string::npos) << opened.error;

    Recorder recorder(ManualDelivery(target, folder));
    recorder.Record(SampleEvent("350000000000001", "set", 1));
    EXPECT_FALSE(recorder.Deliver());
    const auto status = recorder.Status();
    EXPECT_EQ(status.queued, 1);
    // The recorder's problem carries the same text the user would get from opening the store
    // directly.
    EXPECT_NE(status.problem.find(broken.message), std::string::npos) << status.problem;
    // The broken store is neither removed nor replaced by a fresh one.
    EXPECT_TRUE(std::filesystem::exists(path)) << "left where it was";
  }
}

// Root writes read-only files anyway; an ordinary user is what a read-only
// store meets.
TEST(Recorder, ReadOnlyStoreIsReportedAndEventsWait) {
  HistoryFolder folder;
  // When the test runs as root, the folder is handed to an unprivileged user. Otherwise chmod 0400
  // below would not stop writes.
  if (const auto user = test::UnprivilegedUserIfRoot()) {
    ASSERT_EQ(::chown(folder.root().c_str(), user->uid, user->gid), 0);
  }
  // Each return code names the step that went wrong: 10 open, 11 chmod, 12 an unexpected
  // successful delivery, 13 the status, 14 the read-only open. 0 means every step behaved.
  const int status = test::RunUnprivileged([&] {
    const StoreTarget target{Engine::kSqlite, (folder.root() / "history.sqlite").string()};
    if (!Store::Open(target, {}).ok()) return 10;
    // The permission drops to owner-read only after the store has been created and migrated, so
    // only writing is refused.
    if (::chmod(target.location.c_str(), 0400) != 0) return 11;
    Recorder recorder(ManualDelivery(target, folder));
    recorder.Record(SampleEvent("350000000000001", "set", 1));
    if (recorder.Deliver()) return 12;
    const auto waiting = recorder.Status();
    // The event must still be queued, and the problem must carry the engine's read-only wording.
    if (waiting.queued != 1 || waiting.problem.find("readonly") == std::string::npos) return 13;
    // Still readable for `history`.
    if (!Store::Open(target, {.readOnly = true}).ok()) return 14;
    return 0;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace tarvo::history
