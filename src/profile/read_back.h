// A profile's values against what a device shows: after a write, the values
// that did not take; for a diff, every value that differs, in the words the
// diff prints.
#pragma once

#include <string>
#include <vector>

#include "profile/write_plan.h"
#include "protocol/memory_form.h"

namespace tarvo::profile {

// The values of a written setting that the device, read back, shows
// otherwise: "KEY: DEVICE VALUE → PROFILE VALUE" each. A value the write
// did not send is not compared.
std::vector<std::string> NotTaken(const HeldSetting& held, const protocol::Form& device);

struct DiffLine {
  std::string text;  // "KEY: DEVICE VALUE → PROFILE VALUE", with a note
  // A write of the profile would send the value; one it would leave out is
  // shown with the reason and does not count.
  bool differs = false;
};

// The lines of a diff for one setting the profile holds, against the values
// read from the device (`read` false: its read failed). Finds what a write
// would send into held.sent.
std::vector<DiffLine> DiffSetting(HeldSetting& held, const protocol::MemoryForm& device, bool read);

}  // namespace tarvo::profile
