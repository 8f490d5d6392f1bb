// How a profile's keys, values and outcomes read in a message or a diff.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "profile/profile_keys.h"
#include "protocol/control_inventory.h"
#include "protocol/outcome.h"

namespace tarvo::profile {

// Between the device's value and the profile's in a diff.
inline constexpr std::string_view kArrow = " \xE2\x86\x92 ";  // " → "

// A value as a diff shows it: JSON text ("\"net\"", 5, true, null).
std::string ShowValue(const Json& value);
// Text in quotes, as JSON writes it.
std::string Quoted(std::string_view text);
// "a.b, c.d" for a message.
std::string KeyList(const std::vector<const protocol::ControlDefinition*>& controls);
// The outcome's line without its line end: "error (data is out of range).".
std::string OutcomeWords(protocol::Outcome outcome);

}  // namespace tarvo::profile
