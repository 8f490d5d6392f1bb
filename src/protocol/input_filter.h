// The live input filters: on every change of a filtered edit (typing, pasting
// or an operation placing text) the last character is removed while the
// edit's rule rejects the text. The window and the in-memory form both call
// this, so the rules live in one place.
#pragma once

#include <string>
#include <string_view>

#include "protocol/form.h"

namespace tarvo::protocol {

// The text left after the filter of `id` has run; unfiltered edits keep it.
std::string ApplyInputFilter(ControlId id, std::string_view text);
bool HasInputFilter(ControlId id);

}  // namespace tarvo::protocol
