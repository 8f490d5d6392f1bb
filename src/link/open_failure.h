// Why a port could not be opened, in words a person can act on.
#pragma once

#include <string>

namespace tarvo::link {

// `error` is SerialChannel::lastError() after a failed OpenPort: held by
// another program (EBUSY, also for root, whom only the lock keeps out; on
// Windows "access denied"), permission denied (with the group to join), no
// such port, gone, or the system's text.
std::string OpenFailureReason(int error, const std::string& path);

}  // namespace tarvo::link
