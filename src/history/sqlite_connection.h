// An SQLite file as an SqlConnection: WAL, a wait when another process holds
// the write lock, statements prepared once.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "history/sql_connection.h"

namespace tarvo::history {

enum class SqliteAccess { kReadOnly, kReadWrite };

struct SqliteOpened {
  std::unique_ptr<SqlConnection> connection;  // null on failure
  std::string error;
  bool created = false;  // the file did not exist before
};

// A read-write open makes the file (owner-only) and its folder when missing.
SqliteOpened OpenSqlite(const std::filesystem::path& path, SqliteAccess access);

}  // namespace tarvo::history
