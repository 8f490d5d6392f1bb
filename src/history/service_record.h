// A printable service record of one unit: its identity and versions, and
// every event with its changes, time, operator and station, as one HTML page.
#pragma once

#include <span>
#include <string>

#include "history/store.h"

namespace tarvo::history {

// `events` oldest first, with their changes.
std::string ServiceRecordHtml(const std::string& imei, std::span<const StoredEvent> events);

// How a stored value is shown: "—" when unknown, a secret's fingerprint as
// "(secret, fp:…)".
std::string ShownValue(const std::optional<std::string>& value);

}  // namespace tarvo::history
