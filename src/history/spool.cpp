#include "history/spool.h"

#include "history/event_json.h"
#include "history/sqlite_connection.h"

namespace tarvo::history {
namespace {

constexpr int kSpoolVersion = 1;

std::string Dump(const Event& event) {
  // Indent -1 gives one line; the replace handler writes invalid UTF-8 as the replacement
  // character instead of throwing, so bad bytes from a device cannot make Put fail, though the
  // stored text then differs from the event.
  return EventToJson(event).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

Answer<std::unique_ptr<Spool>> Spool::Open(const std::filesystem::path& path) {
  Answer<std::unique_ptr<Spool>> answer;
  auto opened = OpenSqlite(path, SqliteAccess::kReadWrite);
  if (!opened.connection) {
    answer.error = "spool " + opened.error;
    return answer;
  }
  auto& sql = *opened.connection;
  // A new file reports 0 here and is set up below; a file with a higher version is refused rather
  // than written.
  const auto version = sql.Run("PRAGMA user_version");
  if (!version.ok()) {
    answer.error = "spool " + path.string() + ": " + version.error;
    return answer;
  }
  // A missing row or a null value counts as version 0.
  const int found = version.rows.empty() ? 0 : std::stoi(version.rows[0][0].value_or("0"));
  if (found > kSpoolVersion) {
    answer.error = "spool " + path.string() + " was made by a newer tarvoconfig";
    return answer;
  }
  if (found < kSpoolVersion) {
    // The tables and the version bump commit together, so a failure leaves the version unchanged
    // and the next Open tries again; IF NOT EXISTS lets that rerun pass over tables already
    // present.
    auto error = sql.BeginWrite();
    if (error.empty()) {
      error = sql.RunScript(
          "CREATE TABLE IF NOT EXISTS spooled (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
          "target TEXT NOT NULL, event TEXT NOT NULL);"
          "CREATE INDEX IF NOT EXISTS spooled_target ON spooled (target, seq);"
          "CREATE TABLE IF NOT EXISTS store_policy (target TEXT PRIMARY KEY, salt TEXT NOT NULL, "
          "keep_secrets INTEGER NOT NULL);"
          "PRAGMA user_version = 1;"
          "COMMIT");
    }
    if (!error.empty()) {
      // The rollback's own error is ignored; the first error is the one reported.
      sql.RunScript("ROLLBACK");
      answer.error = "spool " + path.string() + ": " + error;
      return answer;
    }
  }
  answer.value.reset(new Spool(std::move(opened.connection)));
  return answer;
}

std::string Spool::Put(const std::string& target, const Event& event) {
  const SqlParam row[] = {target, Dump(event)};
  // seq is left to AUTOINCREMENT, so each new row gets a seq above any row ever given, deleted
  // ones included, which Remove's range relies on.
  auto put = sql_->Run("INSERT INTO spooled (target, event) VALUES ($1, $2)", row);
  return put.error;
}

Answer<std::vector<SpooledEvent>> Spool::Oldest(const std::string& target, std::int64_t limit) {
  Answer<std::vector<SpooledEvent>> answer;
  const SqlParam params[] = {target, limit};
  const auto rows =
      sql_->Run("SELECT seq, event FROM spooled WHERE target = $1 ORDER BY seq LIMIT $2", params);
  if (!rows.ok()) {
    answer.error = "spool: " + rows.error;
    return answer;
  }
  for (const auto& row : rows.rows) {
    SpooledEvent spooled;
    // A row whose text is not an event keeps an empty event; DeliverLocked skips events with an
    // empty id but still removes them with the batch.
    spooled.seq = std::stoll(row[0].value_or("0"));
    // A row that is not an event cannot be delivered; it goes with the next
    // removal rather than holding up those behind it.
    if (auto event = EventFromJson(row[1].value_or(""))) spooled.event = std::move(*event);
    answer.value.push_back(std::move(spooled));
  }
  return answer;
}

std::string Spool::Remove(const std::string& target, const std::vector<SpooledEvent>& delivered) {
  if (delivered.empty()) return {};
  // Delivered events are the oldest of their target, in seq order, and a new
  // one always gets a higher seq.
  const SqlParam range[] = {target, delivered.front().seq, delivered.back().seq};
  return sql_->Run("DELETE FROM spooled WHERE target = $1 AND seq >= $2 AND seq <= $3", range)
      .error;
}

Answer<std::int64_t> Spool::Count(const std::string& target) {
  Answer<std::int64_t> answer;
  const SqlParam params[] = {target};
  const auto rows = sql_->Run("SELECT count(*) FROM spooled WHERE target = $1", params);
  if (!rows.ok()) {
    answer.error = "spool: " + rows.error;
  } else if (!rows.rows.empty()) {
    // count(*) always gives one row; a null value counts as 0.
    answer.value = std::stoll(rows.rows[0][0].value_or("0"));
  }
  return answer;
}

std::optional<SecretPolicy> Spool::Policy(const std::string& target) {
  const SqlParam params[] = {target};
  const auto rows =
      sql_->Run("SELECT salt, keep_secrets FROM store_policy WHERE target = $1", params);
  // A failed query and a missing row both give nullopt, so the caller makes a new salt either way.
  if (!rows.ok() || rows.rows.empty()) return std::nullopt;
  // keep_secrets is written as 1 or 0, and only the text "1" means keep.
  return SecretPolicy{rows.rows[0][0].value_or(""), rows.rows[0][1].value_or("0") == "1"};
}

std::string Spool::SavePolicy(const std::string& target, const SecretPolicy& policy) {
  // ON CONFLICT overwrites a target's earlier policy, so a store's salt replaces a provisional one
  // saved before the store answered.
  const SqlParam row[] = {target, policy.salt, std::int64_t{policy.keepSecrets ? 1 : 0}};
  return sql_
      ->Run(
          "INSERT INTO store_policy (target, salt, keep_secrets) VALUES ($1, $2, $3) "
          "ON CONFLICT (target) DO UPDATE SET salt = excluded.salt, "
          "keep_secrets = excluded.keep_secrets",
          row)
      .error;
}

}  // namespace tarvo::history
