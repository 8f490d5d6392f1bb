// What the device history costs (a timing harness), in SQLite and in
// PostgreSQL (a throw-away cluster of the bench's own on a Unix socket, or
// the server --postgres names):
//  - the time Record adds to an operation: a Set's event (one setting) and a
//    read-all's (150 settings), with delivery running behind it as it does in
//    the programs;
//  - the time the store takes to commit the same events (the delivery thread's
//    work, one transaction each);
//  - the time making an event from what the operation left in the form
//    takes (a Set, a read-all), before Record;
//  - `history --imei N` for one unit among 100,000 events of 1,000 units: the
//    store's query alone, and the whole command (open, query, print).
//
//   history_bench [--runs N] [--postgres postgresql://...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/history_command.h"
#include "history/recorder.h"
#include "history/store.h"
#include "protocol/bulk_sequences.h"
#include "protocol/memory_form.h"
#include "protocol/operation_registry.h"
#include "recording/operation_events.h"
#include "support/postgres_cluster.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace tarvo::history;

constexpr int kUnits = 1000;
constexpr int kFillEvents = 100000;
constexpr int kReadAllSettings = 150;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Figures {
  double median, p95, max;
};

Figures Summary(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 95 / 100)], v.back()};
}

std::string Imei(int unit) {
  char text[32];
  std::snprintf(text, sizeof text, "35%013d", unit);
  return text;
}

Event MakeEvent(int unit, const std::string& kindName, int settings, int number) {
  Event event;
  event.id = NewEventId();
  event.at = UtcNow();
  event.operatorName = "bench";
  event.station = "bench-host";
  event.program = "tarvoconfig-cli";
  event.programVersion = "4.3.7";
  event.port = "/dev/ttyUSB0";
  event.connectionId = "bench-" + std::to_string(number);
  event.identity.imei = Imei(unit);
  event.identity.versions = {{"about.fw_version", "1.2.3"}, {"about.gsm_version", "EG91"}};
  event.kind = kindName;
  for (int s = 0; s < settings; ++s) {
    event.changes.push_back({"setting." + std::to_string(s), "value-before-" + std::to_string(s),
                             "value-after-" + std::to_string(number)});
  }
  event.outcome = {kindName + "...   OK"};
  return event;
}

void Row(const char* what, const char* engine, const Figures& f) {
  std::printf("| %s | %s | %.3f ms | %.3f ms | %.3f ms |\n", what, engine, f.median, f.p95, f.max);
}

void RecordAndCommit(const StoreTarget& target, const char* engine, const std::string& folder,
                     int runs) {
  for (const auto& [name, settings] :
       {std::pair{"Set", 1}, std::pair{"read-all", kReadAllSettings}}) {
    // Record, as an operation meets it, with the delivery thread working.
    std::vector<double> record;
    {
      Recorder recorder({.target = target, .spoolPath = folder + "/bench-spool.sqlite"});
      for (int i = 0; i < runs; ++i) {
        Event event = MakeEvent(i % kUnits, name, settings, i);
        const auto start = Clock::now();
        recorder.Record(std::move(event));
        record.push_back(Ms(Clock::now() - start));
      }
      recorder.Deliver();
    }
    // The store's own commit of one event.
    auto store = Store::Open(target, {});
    if (!store.ok()) {
      std::fprintf(stderr, "%s\n", store.error.c_str());
      return;
    }
    std::vector<double> commit;
    for (int i = 0; i < runs; ++i) {
      const std::vector<Event> one{MakeEvent(i % kUnits, name, settings, i)};
      const auto start = Clock::now();
      store.value->Append(one);
      commit.push_back(Ms(Clock::now() - start));
    }
    Row((std::string("Record, ") + name + " event").c_str(), engine, Summary(record));
    Row((std::string("store commit, ") + name + " event").c_str(), engine, Summary(commit));
  }
}

void UnitHistory(const StoreTarget& target, const char* engine, int runs) {
  auto store = Store::Open(target, {});
  if (!store.ok()) {
    std::fprintf(stderr, "%s\n", store.error.c_str());
    return;
  }
  // 100,000 events of 1,000 units over a year, 1,000 a transaction.
  std::mt19937 random(7);
  const auto fillStart = Clock::now();
  for (int first = 0; first < kFillEvents; first += 1000) {
    std::vector<Event> batch;
    for (int i = first; i < first + 1000; ++i) {
      Event event = MakeEvent(static_cast<int>(random() % kUnits), "set", 2, i);
      char at[64];
      std::snprintf(at, sizeof at, "2026-%02d-%02dT%02d:%02d:00.000Z", 1 + i * 12 / kFillEvents,
                    1 + i % 28, i % 24, i % 60);
      event.at = at;
      batch.push_back(std::move(event));
    }
    if (auto error = store.value->Append(batch); !error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return;
    }
  }
  std::fprintf(stderr, "%s: filled %d events in %.1f s\n", engine, kFillEvents,
               Ms(Clock::now() - fillStart) / 1000);
  std::vector<double> query;
  std::vector<double> command;
  std::size_t found = 0;
  for (int i = 0; i < runs; ++i) {
    const std::string imei = Imei(static_cast<int>(random() % kUnits));
    auto start = Clock::now();
    const auto listed = store.value->List({.imei = imei});
    query.push_back(Ms(Clock::now() - start));
    found += listed.value.size();
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string> args{"--imei", imei, "--db", target.location};
    start = Clock::now();
    tarvo::cli::HistoryCommand(args, out, err);
    command.push_back(Ms(Clock::now() - start));
  }
  Row("history query, one unit of 1,000 (100,000 events)", engine, Summary(query));
  Row("`history --imei N` (open, query, print)", engine, Summary(command));
  std::fprintf(stderr, "%s: %.1f events a unit on average\n", engine,
               static_cast<double>(found) / runs);
}

// Making the events the command line and the window record, from a form
// holding a device's values: the work added before Record.
void MakeFromForm(int runs) {
  tarvo::protocol::MemoryForm form;
  const auto* setApn = tarvo::protocol::FindOperation("SetApn");
  const auto reads = tarvo::protocol::ReadAllSequence();
  const auto success = tarvo::protocol::Outcome::kSuccess;
  std::size_t made = 0;
  tarvo::recording::OperationEvents events("bench", "/dev/null", [&](Event) { ++made; });
  std::vector<double> set, readAll;
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    events.Operation(*setApn, 0, success, form);
    set.push_back(Ms(Clock::now() - start));
    start = Clock::now();
    events.BeginBulk(tarvo::protocol::kReadAllSettings);
    for (const auto& call : reads) events.Operation(*call.entry, call.index, success, form);
    events.EndBulk();
    readAll.push_back(Ms(Clock::now() - start));
  }
  if (made != 2 * static_cast<std::size_t>(runs)) std::fprintf(stderr, "events lost\n");
  Row("making the event from the form, Set", "-", Summary(set));
  Row("making the event from the form, read-all", "-", Summary(readAll));
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 200;
  std::string postgres;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--postgres") == 0) postgres = argv[i + 1];
  }
  char folderPattern[] = "/tmp/tarvo-history-bench-XXXXXX";
  const std::string folder = ::mkdtemp(folderPattern);
  std::unique_ptr<tarvo::test::PostgresCluster> cluster;
  if (postgres.empty()) {
    std::string why;
    cluster = tarvo::test::PostgresCluster::Start(why);
    if (cluster) postgres = cluster->NewDatabase(why);
    if (postgres.empty()) std::fprintf(stderr, "no PostgreSQL: %s\n", why.c_str());
  }
  std::printf("| Measure | Engine | Median | 95th percentile | Max |\n|---|---|---|---|---|\n");
  const StoreTarget sqlite{Engine::kSqlite, folder + "/history.sqlite"};
  MakeFromForm(runs);
  RecordAndCommit(sqlite, "SQLite", folder, runs);
  if (!postgres.empty()) RecordAndCommit(TargetOf(postgres), "PostgreSQL", folder, runs);
  const StoreTarget big{Engine::kSqlite, folder + "/big.sqlite"};
  UnitHistory(big, "SQLite", runs);
  if (cluster) {
    std::string why;
    const std::string bigPostgres = cluster->NewDatabase(why);
    if (!bigPostgres.empty()) UnitHistory(TargetOf(bigPostgres), "PostgreSQL", runs);
  } else if (!postgres.empty()) {
    UnitHistory(TargetOf(postgres), "PostgreSQL", runs);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
