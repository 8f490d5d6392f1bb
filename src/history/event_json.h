// An event as JSON: how the spool keeps it and `history --json` prints it.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "history/event.h"

namespace tarvo::history {

nlohmann::ordered_json EventToJson(const Event& event);
// nullopt when the text is not an event.
std::optional<Event> EventFromJson(const std::string& text);

}  // namespace tarvo::history
