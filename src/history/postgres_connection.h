// A PostgreSQL database as an SqlConnection, through libpq.
#pragma once

#include <memory>
#include <string>

#include "history/sql_connection.h"

namespace tarvo::history {

struct PostgresOpened {
  std::unique_ptr<SqlConnection> connection;  // null on failure
  std::string error;                          // never holds the password
};

// `url` is a postgresql:// connection string. A connection attempt gives up
// after a few seconds unless the string says otherwise.
PostgresOpened OpenPostgres(const std::string& url);

}  // namespace tarvo::history
