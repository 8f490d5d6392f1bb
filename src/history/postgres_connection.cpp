/*
 * Adapts libpq to SqlConnection: OpenPostgres connects with a short default timeout, and the
 * connection object then runs parameterised statements and whole scripts, turning replies into
 * rows of optional text, a changed-row count, or an error text. Each error text is passed through
 * WithoutSecret with the password taken from the URL. The PGconn belongs to the connection object
 * and is closed in its destructor; a failed open closes it at once.
 */
#include "history/postgres_connection.h"

#include <libpq-fe.h>

#include "history/store_target.h"

namespace tarvo::history {
namespace {

constexpr const char* kConnectTimeoutSeconds = "5";

// libpq messages end with a newline; trailing newlines and spaces are dropped, and a null message
// gives an empty string.
std::string Trimmed(const char* message) {
  std::string text = message != nullptr ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

class PostgresConnection final : public SqlConnection {
 public:
  PostgresConnection(PGconn* connection, std::string password)
      : connection_(connection), password_(std::move(password)) {}
  ~PostgresConnection() override { PQfinish(connection_); }
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  Engine engine() const override { return Engine::kPostgres; }

  SqlResult Run(std::string_view sql, std::span<const SqlParam> params) override {
    // texts keeps the strings alive until PQexecParams reads them; a parameter that is neither a
    // string nor an int64 stays a null pointer, which libpq sends as SQL NULL.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
      if (const auto* text = std::get_if<std::string>(&params[i])) {
        texts[i] = *text;
        values[i] = texts[i].c_str();
      } else if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
        texts[i] = std::to_string(*number);
        values[i] = texts[i].c_str();
      }
    }
    const std::string statement(sql);
    // Null types let the server infer them; null lengths and formats send every parameter as text,
    // and the final 0 asks for text results.
    PGresult* reply = PQexecParams(connection_, statement.c_str(), static_cast<int>(params.size()),
                                   nullptr, values.data(), nullptr, nullptr, 0);
    SqlResult result;
    const auto status = PQresultStatus(reply);
    if (status == PGRES_TUPLES_OK) {
      const int rows = PQntuples(reply);
      const int columns = PQnfields(reply);
      result.rows.reserve(static_cast<std::size_t>(rows));
      for (int r = 0; r < rows; ++r) {
        SqlRow row;
        for (int c = 0; c < columns; ++c) {
          // SQL NULL becomes an empty optional, kept apart from an empty string.
          if (PQgetisnull(reply, r, c)) {
            row.emplace_back();
          } else {
            row.emplace_back(std::string(PQgetvalue(reply, r, c),
                                         static_cast<std::size_t>(PQgetlength(reply, r, c))));
          }
        }
        result.rows.push_back(std::move(row));
      }
    } else if (status == PGRES_COMMAND_OK) {
      // PQcmdTuples gives the affected row count as text, empty for commands without one such as
      // CREATE; "3" gives changed = 3.
      const std::string count = PQcmdTuples(reply);
      result.changed = count.empty() ? 0 : std::stoll(count);
    } else {
      result.error = Error(reply);
    }
    PQclear(reply);
    return result;
  }

  std::string RunScript(std::string_view sql) override {
    const std::string text(sql);
    // PQexec, unlike PQexecParams, accepts several semicolon-separated statements, so a whole
    // script runs in one call.
    PGresult* reply = PQexec(connection_, text.c_str());
    const auto status = PQresultStatus(reply);
    std::string error;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) error = Error(reply);
    PQclear(reply);
    return error;
  }

  // The transaction stays open on this connection until a later COMMIT or ROLLBACK is run through
  // it.
  std::string BeginWrite() override { return RunScript("BEGIN"); }

 private:
  std::string Error(const PGresult* reply) {
    std::string message = Trimmed(reply != nullptr ? PQresultErrorMessage(reply) : nullptr);
    // When the reply carries no message, such as a null reply, the connection's own message is
    // used.
    if (message.empty()) message = Trimmed(PQerrorMessage(connection_));
    return WithoutSecret(message, password_);
  }

  PGconn* connection_;
  std::string password_;
};

}  // namespace

PostgresOpened OpenPostgres(const std::string& url) {
  PostgresOpened opened;
  // The string's own connect_timeout, if any, wins over ours: the expanded
  // dbname comes later.
  const char* keywords[] = {"connect_timeout", "application_name", "dbname", nullptr};
  const char* values[] = {kConnectTimeoutSeconds, "tarvoconfig", url.c_str(), nullptr};
  // The final 1 makes libpq expand the dbname value as a full connection string.
  PGconn* connection = PQconnectdbParams(keywords, values, 1);
  const std::string password = PasswordOf(url);
  if (connection == nullptr) {
    opened.error = "out of memory";
    return opened;
  }
  if (PQstatus(connection) != CONNECTION_OK) {
    opened.error = WithoutSecret(Trimmed(PQerrorMessage(connection)), password);
    PQfinish(connection);
    return opened;
  }
  // The password is kept so later errors can have it removed.
  opened.connection = std::make_unique<PostgresConnection>(connection, password);
  // Notices ("relation already exists, skipping") are not the user's business.
  PQsetNoticeProcessor(
      connection, [](void*, const char*) {}, nullptr);
  return opened;
}

}  // namespace tarvo::history
