// The history store: events per unit and the pool of per-unit values, in
// whichever engine the target names. Every write is one transaction, so a
// killed program leaves an event whole or absent.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "history/event.h"
#include "history/fingerprint.h"
#include "history/sql_connection.h"
#include "history/store_target.h"

namespace tarvo::history {

// A value, or why there is none.
template <typename T>
struct Answer {
  T value{};
  std::string error;

  bool ok() const { return error.empty(); }
};

struct StoreOptions {
  // Reading only: nothing is made or upgraded; `history` opens stores so.
  bool readOnly = false;
  // Applies only when this open makes the store.
  bool keepSecrets = false;
};

struct StoreInfo {
  std::string location;  // without a password
  Engine engine = Engine::kSqlite;
  int schemaVersion = 0;
  std::int64_t events = 0;
  bool keepSecrets = false;
  std::string createdAt;
};

struct EventQuery {
  std::string imei{};      // empty: any
  std::string deviceId{};  // empty: any
  std::string since{};     // "2026-12-01" or a time in Event::at's form; empty: all
  std::int64_t limit = 0;  // 0: all
};

// One listed event: as recorded, and where the store put it.
struct StoredEvent {
  std::int64_t seq = 0;
  Event event;
};

// The schema this program knows: the last migration's number.
int KnownSchemaVersion();

class Store {
 public:
  // Opens the store, making it and applying the migrations it lacks (one
  // transaction) unless read-only. A store whose schema is newer than this
  // program's is refused and left as it is.
  static Answer<std::unique_ptr<Store>> Open(const StoreTarget& target,
                                             const StoreOptions& options);

  const StoreTarget& target() const { return target_; }
  const SecretPolicy& secrets() const { return secrets_; }

  // Stores the events in one transaction, in order. An event whose id is
  // already stored is skipped, so a retried delivery stores nothing twice.
  // An event that brings an IMEI gives it to the earlier events of its
  // connection that were recorded before the IMEI was known.
  std::string Append(std::span<const Event> events);

  Answer<StoreInfo> Info();
  // Newest first, without their changes.
  Answer<std::vector<StoredEvent>> List(const EventQuery& query);
  // The event whose id is or begins with `id` (at least 6 characters), with
  // its changes; error when none or several match.
  Answer<StoredEvent> Find(const std::string& id);
  // Every event of one unit, oldest first, with their changes.
  Answer<std::vector<StoredEvent>> UnitRecord(const std::string& imei);

  // The pool of per-unit values. Adds, after those there, the values the pool does not hold yet; a
  // value already there (claimed or not) is left as it is. Safe to run at once from several
  // stations: the one that loses the race finds the rows added.
  std::string SeedPool(const std::string& pool, std::span<const std::string> values);
  // The value given to `unit`: the one it had, else the first free one, taken
  // in one transaction that no other unit's claim can share. Empty value
  // when the pool has none left.
  Answer<std::optional<std::string>> ClaimPoolValue(const std::string& pool,
                                                    const std::string& unit);

 private:
  Store(StoreTarget target, std::unique_ptr<SqlConnection> connection);

  std::string Migrate(const StoreOptions& options);
  std::string ReadSecretPolicy();
  std::string AppendOne(const Event& event);
  std::string Rollback(std::string error);
  Answer<std::vector<StoredEvent>> Events(std::string_view where, std::span<const SqlParam> params,
                                          std::string_view order, bool withChanges);
  std::string LoadChanges(std::vector<StoredEvent>& events);
  std::string TrySeed(const std::string& pool, std::span<const std::string> values);
  Answer<std::optional<std::string>> TryClaim(const std::string& pool, const std::string& unit);

  StoreTarget target_;
  std::unique_ptr<SqlConnection> sql_;
  SecretPolicy secrets_;
};

}  // namespace tarvo::history
