// Values a person could type into every control a Set reads, drawn at
// random, each one the device accepts: the soak writes them and later finds
// them in the device's state.
#pragma once

#include <random>

#include "protocol/form.h"

namespace tarvo::soak {

// Gives every checkbox, every list and every edit that a Set reads a new
// random value; read-only edits keep theirs.
void RandomizeControls(protocol::Form& form, std::mt19937& random);

}  // namespace tarvo::soak
