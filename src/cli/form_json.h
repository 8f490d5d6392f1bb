// Every control's value as one JSON object keyed by control id: edits as
// strings, checkboxes as booleans, lists as row numbers (-1 for none).
#pragma once

#include <string>

#include "protocol/form.h"

namespace tarvo::cli {

std::string FormToJson(const protocol::Form& form);

}  // namespace tarvo::cli
