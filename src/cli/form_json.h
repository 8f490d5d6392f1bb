// Every control's value as one JSON object: edits as strings, checkboxes as
// booleans, lists as row numbers (-1 for none). Named by control id ("1212"),
// as --form-out has always written it, or by the control's key
// ("lora.dev_eui"), which stays the same whatever the window's ids.
#pragma once

#include <string>

#include "protocol/form.h"

namespace tarvo::cli {

enum class FormNames { kIds, kKeys };

std::string FormToJson(const protocol::Form& form, FormNames names = FormNames::kIds);

}  // namespace tarvo::cli
