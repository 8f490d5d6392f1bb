// The one small interface the store talks to its engine through: statements
// with bound parameters, rows of text. Statements write parameters as $1, $2,
// ... in both engines; values never enter a statement's text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarvo::history {

enum class Engine { kSqlite, kPostgres };

using SqlParam = std::variant<std::monostate, std::string, std::int64_t>;
using SqlValue = std::optional<std::string>;
using SqlRow = std::vector<SqlValue>;

struct SqlResult {
  std::vector<SqlRow> rows;
  std::int64_t changed = 0;  // rows an INSERT, UPDATE or DELETE touched
  std::string error;         // empty on success

  bool ok() const { return error.empty(); }
};

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual Engine engine() const = 0;
  // One statement.
  virtual SqlResult Run(std::string_view sql, std::span<const SqlParam> params = {}) = 0;
  // Several statements without parameters (a migration); the error or empty.
  virtual std::string RunScript(std::string_view sql) = 0;
  // Opens a transaction that will write: SQLite takes its write lock at once,
  // so that a busy store waits rather than failing halfway.
  virtual std::string BeginWrite() = 0;
};

}  // namespace tarvo::history
