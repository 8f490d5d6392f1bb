// Reading a profile's text: the format and version, every key and value
// checked against what the device takes, and each problem named with its key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "profile/profile_keys.h"
#include "protocol/control_inventory.h"

namespace tarvo::profile {

struct ProfileEntry {
  const protocol::ControlDefinition* control = nullptr;
  Json value;  // as the device would show it: hex digits in upper case
};

// What is wrong with a profile: the key (empty for the file as a whole) and
// why, in words.
struct ProfileProblem {
  std::string key;
  std::string reason;
};

struct LoadedProfile {
  std::vector<ProfileEntry> entries;  // in table order
  std::vector<ProfileProblem> problems;
};

// Reads a profile's text and checks every value against what the device
// takes, one key at a time: the format, a key given twice, unknown keys,
// wrong types and values the device would refuse are problems.
LoadedProfile ParseProfile(std::string_view text);

}  // namespace tarvo::profile
