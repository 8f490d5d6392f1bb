// Where the history goes: an SQLite file (by default in the user's data
// folder) or a PostgreSQL database named by a postgresql:// string.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "history/sql_connection.h"

namespace tarvo::history {

struct StoreTarget {
  Engine engine = Engine::kSqlite;
  std::string location;  // the file's path or the connection string

  // For messages and listings: the path, or the string without its password.
  std::string Described() const;
  // Tells the spool which store an event was meant for; holds no password.
  std::string Key() const;
};

// $XDG_DATA_HOME/tarvoconfig, else ~/.local/share/tarvoconfig
// (%LOCALAPPDATA%\tarvoconfig on Windows).
std::filesystem::path DefaultDataFolder();
std::filesystem::path DefaultStorePath();
// Beside the default store: where events wait when the store cannot be
// written.
std::filesystem::path DefaultSpoolPath();

// `db` from --db wins, then TARVOCONFIG_DB, then the default file.
StoreTarget ResolveStoreTarget(const std::optional<std::string>& db);
StoreTarget TargetOf(const std::string& db);

// A postgresql:// string's password ("" when it has none), and the string
// with it masked.
std::string PasswordOf(const std::string& url);
std::string WithoutPassword(const std::string& url);
// `text` with every occurrence of `secret` masked.
std::string WithoutSecret(std::string text, const std::string& secret);

}  // namespace tarvo::history
