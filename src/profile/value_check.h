// Whether a profile's value for a control is one the device takes, as the
// window's field would hold it.
#pragma once

#include <string>

#include "profile/profile_keys.h"
#include "protocol/control_inventory.h"
#include "sys/result.h"

namespace tarvo::profile {

// The value as the device would show it (hex digits in upper case), or why
// the device would not take it, in words.
sys::Result<Json, std::string> CheckValue(const protocol::ControlDefinition& control,
                                          const Json& value);

}  // namespace tarvo::profile
