// The device's memory as a JSON document: the state file's format, and the
// place the factory defaults are written down.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "sim/device_state.h"
#include "sys/result.h"

namespace tarvo::sim {

// What a freshly made device holds.
DeviceState DefaultDeviceState();

nlohmann::json StateToJson(const DeviceState& state);

// Applies every key present in `doc` over `state`. Each value must be one the
// device could hold (the checks a Set makes); a missing key keeps what
// `state` has. Fails naming the first bad or unknown key, with `state` left
// untouched.
sys::Result<void, std::string> ApplyStateJson(const nlohmann::json& doc, DeviceState& state);

}  // namespace tarvo::sim
