/*
 * Adapts one SQLite handle to the SqlConnection interface, and opens that handle for reading or
 * writing. OpenSqlite checks the path, makes a missing file owner-only when writing, opens the
 * handle, sets a busy wait, probes the schema and, for writers, switches to WAL. SqliteConnection
 * owns the handle and a cache of prepared statements keyed by their SQL text. Run fetches or
 * prepares a statement, binds each $N by name, steps every row into text, then resets the
 * statement so it can be used again.
 */
#include "history/sqlite_connection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>

namespace tarvo::history {
namespace {

// How long a writer waits for another process's transaction to end.
constexpr int kBusyWaitMs = 10000;

class SqliteConnection final : public SqlConnection {
 public:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  ~SqliteConnection() override {
    // Every cached statement is finalized before the handle is closed, so the close does not wait
    // on statements still open.
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close_v2(db_);
  }
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  Engine engine() const override { return Engine::kSqlite; }

  // Each column is read through sqlite3_column_text, so an integer count of 3 arrives as "3" and
  // SQL NULL arrives as an empty optional.
  SqlResult Run(std::string_view sql, std::span<const SqlParam> params) override {
    SqlResult result;
    sqlite3_stmt* statement = Prepared(sql, result.error);
    if (statement == nullptr) return result;
    if (!Bind(statement, params, result.error)) return result;
    const int columns = sqlite3_column_count(statement);
    for (;;) {
      const int step = sqlite3_step(statement);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) {
        result.error = sqlite3_errmsg(db_);
        break;
      }
      SqlRow row;
      for (int i = 0; i < columns; ++i) {
        const auto* text = sqlite3_column_text(statement, i);
        if (text == nullptr) {
          row.emplace_back();
        } else {
          row.emplace_back(
              std::string(reinterpret_cast<const char*>(text),
                          static_cast<std::size_t>(sqlite3_column_bytes(statement, i))));
        }
      }
      result.rows.push_back(std::move(row));
    }
    // The reset and clear leave the cached statement ready for its next Run; without them a later
    // call would resume this stepping or keep these bindings.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // `changed` is filled only on success and stays 0 after an error.
    if (result.ok()) result.changed = sqlite3_changes(db_);
    return result;
  }

  std::string RunScript(std::string_view sql) override {
    char* message = nullptr;
    const std::string text(sql);
    // sqlite3_exec runs the statements in the text in turn and stops at the first failure, whose
    // message it allocates for the caller to free.
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return {};
    std::string error = message != nullptr ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return error;
  }

  // Because of the busy timeout set in OpenSqlite, a database locked by another writer is waited
  // on for up to kBusyWaitMs before this fails.
  std::string BeginWrite() override { return RunScript("BEGIN IMMEDIATE"); }

 private:
  sqlite3_stmt* Prepared(std::string_view sql, std::string& error) {
    const std::string key(sql);
    // The key is the exact SQL text, so a cache hit skips preparing altogether.
    if (const auto found = statements_.find(key); found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, key.c_str(), static_cast<int>(key.size()),
                           SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      // A failed prepare is not cached, so the next call with the same text tries again.
      return nullptr;
    }
    statements_.emplace(key, statement);
    return statement;
  }

  // $N is bound by its name, so a parameter may appear twice or out of order.
  bool Bind(sqlite3_stmt* statement, std::span<const SqlParam> params, std::string& error) {
    for (std::size_t i = 0; i < params.size(); ++i) {
      std::string name(1, '$');
      name += std::to_string(i + 1);
      const int index = sqlite3_bind_parameter_index(statement, name.c_str());
      // A parameter the statement never names is skipped, so a caller may pass more values than
      // the SQL uses.
      if (index == 0) continue;
      int status = SQLITE_OK;
      if (const auto* text = std::get_if<std::string>(&params[i])) {
        // SQLITE_TRANSIENT makes SQLite copy the text, since the caller's string need not outlive
        // the binding.
        status = sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                                   SQLITE_TRANSIENT);
      } else if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
        status = sqlite3_bind_int64(statement, index, *number);
      } else {
        // std::monostate binds as SQL NULL.
        status = sqlite3_bind_null(statement, index);
      }
      if (status != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        // Clearing here leaves no half-bound statement in the cache.
        sqlite3_clear_bindings(statement);
        return false;
      }
    }
    return true;
  }

  sqlite3* db_;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

// An empty file is an empty database; made here so that it, its journal and
// its WAL (SQLite gives them the database's mode) are the owner's alone.
std::string MakeOwnerOnlyFile(const std::filesystem::path& path) {
  std::error_code ec;
  const auto folder = path.parent_path();
  if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot make the folder " + folder.string() + ": " + ec.message();
    // Only a folder made here is narrowed to its owner; an existing folder keeps its permissions,
    // and a failure at this step is ignored.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
  }
  // O_EXCL makes this fail if the file appeared meanwhile, rather than taking over a file someone
  // else made; the umask can only narrow mode 0600.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot create " + path.string() + ": " + std::strerror(errno);
  ::close(fd);
  return {};
}

}  // namespace

SqliteOpened OpenSqlite(const std::filesystem::path& path, SqliteAccess access) {
  SqliteOpened opened;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status)) {
    opened.error = path.string() + " is a folder, not a history file";
    return opened;
  }
  if (!std::filesystem::exists(status)) {
    // A read-only open never creates anything.
    if (access == SqliteAccess::kReadOnly) {
      opened.error = "no history at " + path.string() + " yet";
      return opened;
    }
    opened.error = MakeOwnerOnlyFile(path);
    if (!opened.error.empty()) return opened;
    opened.created = true;
  }
  sqlite3* db = nullptr;
  const int flags =
      (access == SqliteAccess::kReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
      SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // A failed open can still hand back a handle, which must be closed; closing a null handle does
    // nothing.
    opened.error = path.string() + ": " + (db != nullptr ? sqlite3_errmsg(db) : "cannot open");
    sqlite3_close_v2(db);
    return opened;
  }
  // The handle is wrapped before any further step, so each early return below closes it through
  // the destructor.
  std::unique_ptr<SqlConnection> connection = std::make_unique<SqliteConnection>(db);
  sqlite3_busy_timeout(db, kBusyWaitMs);
  sqlite3_extended_result_codes(db, 1);
  // Reading the schema first tells a file that is not a database from one
  // that is, before anything is changed in it.
  if (auto probe = connection->Run("SELECT count(*) FROM sqlite_master"); !probe.ok()) {
    opened.error = path.string() + ": " + probe.error;
    return opened;
  }
  // A read-only open leaves the journal mode to the file, since a writer's WAL setting is stored
  // in the file itself.
  if (access == SqliteAccess::kReadWrite) {
    // A crash loses nothing a commit returned (WAL with synchronous NORMAL
    // keeps every commit across a killed process), and readers never wait.
    for (const char* pragma :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON"}) {
      if (auto error = connection->RunScript(pragma); !error.empty()) {
        opened.error = path.string() + ": " + error;
        return opened;
      }
    }
  }
  opened.connection = std::move(connection);
  return opened;
}

}  // namespace tarvo::history
