// The store's schema: numbered steps, each applied once and in order, all
// that a store lacks in one transaction when it is opened.
#pragma once

#include <span>
#include <string_view>

namespace tarvo::history {

struct Migration {
  int number;             // the schema version once it is applied
  std::string_view name;  // its file's name, "0001_events"
  std::string_view sql;   // statements; @SERIAL_KEY@ stands for the engine's own
};

std::span<const Migration> Migrations();

}  // namespace tarvo::history
