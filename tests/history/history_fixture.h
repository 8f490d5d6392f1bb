// What the history's tests share: a temporary folder, and a store of either
// engine (PostgreSQL from one throw-away cluster per test program).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "history/event.h"
#include "history/store_target.h"
#include "support/postgres_cluster.h"

namespace tarvo::history {

class HistoryFolder {
 public:
  HistoryFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarvo-history-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    root_ = pattern;
  }
  ~HistoryFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  HistoryFolder(const HistoryFolder&) = delete;
  HistoryFolder& operator=(const HistoryFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// The test program's cluster, started on first use and stopped when the
// program ends; null (with a failure recorded) when none can be had.
inline test::PostgresCluster* SharedCluster() {
  static std::string why;
  static const std::unique_ptr<test::PostgresCluster> cluster = test::PostgresCluster::Start(why);
  if (!cluster) ADD_FAILURE() << "no PostgreSQL for the history's tests: " << why;
  return cluster.get();
}

inline void PrintTo(Engine engine, std::ostream* out) {
  *out << (engine == Engine::kSqlite ? "SQLite" : "PostgreSQL");
}

inline std::string EngineName(const testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::kSqlite ? "Sqlite" : "Postgres";
}

// A fresh, empty store of the engine: a file in `folder`, or a new database.
inline std::optional<StoreTarget> FreshTarget(Engine engine, const HistoryFolder& folder) {
  if (engine == Engine::kSqlite) {
    return StoreTarget{Engine::kSqlite, (folder.root() / "history.sqlite").string()};
  }
  auto* cluster = SharedCluster();
  if (cluster == nullptr) return std::nullopt;
  std::string why;
  const std::string url = cluster->NewDatabase(why);
  if (url.empty()) {
    ADD_FAILURE() << "cannot make a database: " << why;
    return std::nullopt;
  }
  return StoreTarget{Engine::kPostgres, url};
}

// An event as a device operation would record it.
inline Event SampleEvent(std::string imei, std::string kindName, int number) {
  Event event;
  event.id = NewEventId();
  event.at = UtcNow();
  event.operatorName = "ivanov";
  event.station = "desk-3";
  event.program = "tarvoconfig-cli";
  event.programVersion = "4.3.7";
  event.port = "/dev/ttyUSB0";
  event.connectionId = "connection-" + imei;
  event.identity.imei = std::move(imei);
  event.kind = std::move(kindName);
  event.changes = {{"mqtt.server", "old.example", "new.example"},
                   {"general.name", std::nullopt, "Бригада №" + std::to_string(number)}};
  event.outcome = {"Set MQTT server...   OK", "event " + std::to_string(number)};
  return event;
}

}  // namespace tarvo::history
