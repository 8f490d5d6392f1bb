// What a setting's write operation would make of a form's values, found
// without sending anything.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "profile/profile_keys.h"
#include "protocol/control_ids.h"
#include "protocol/form.h"

namespace tarvo::profile {

struct WriteCheck {
  // Why it would not send them as they stand ("SetLoraHopData would end with
  // \"error.\""); nullopt when it would.
  std::optional<std::string> refusal;
  // The controls it reads, so sends: a value it leaves out (the hop period
  // while hopping is off, the times of a switched-off event) is not written.
  std::set<protocol::ControlId> sent;
};
WriteCheck CheckWrite(const ProfileSetting& setting, const protocol::Form& form);

}  // namespace tarvo::profile
