// What one unit is given: the base profile with the unit's values laid over
// it, checked and planned as a whole before anything is sent.
#pragma once

#include <string>

#include "profile/profile_keys.h"
#include "profile/write_plan.h"
#include "sys/result.h"

namespace tarvo::station {

struct BaseProfile {
  profile::Json doc;   // the file as read, format and version included
  std::string sha256;  // of the file's bytes, in hex
};

// Reads and checks the base profile file (a small regular file).
sys::Result<BaseProfile, std::string> ReadBaseProfile(const std::string& path);

struct UnitProfile {
  profile::ProfilePlan plan;
  std::string sha256;  // of the profile the unit is given: base and values
};

// The base with `values` ({"key": value, ...}) in place; fails naming each
// value the device would refuse.
sys::Result<UnitProfile, std::string> PlanUnitProfile(const BaseProfile& base,
                                                      const profile::Json& values);

// Lowercase hex of the SHA-256 of `bytes`.
std::string Sha256Hex(std::string_view bytes);

}  // namespace tarvo::station
