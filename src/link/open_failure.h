// Why a port could not be opened: the kind a caller acts on, and the words a
// person can act on.
#pragma once

#include <string>

namespace tarvo::link {

enum class OpenFailureKind {
  kMissing,     // no such port
  kHeld,        // another program has it open
  kPermission,  // this user may not open it
  kGone,        // it was there and went away (unplugged)
  kOther,       // anything else the system says
};

struct OpenFailure {
  OpenFailureKind kind;
  // "it is held by another program", "permission denied: join the group ...",
  // "there is no such port", "the port is gone", or the system's text.
  std::string reason;
};

// `error` is the SystemError code of a failed SerialChannel::OpenPort of `path`:
// EBUSY counts as held (also for root, whom only the lock keeps out; on
// Windows "access denied" is what held looks like).
OpenFailure ClassifyOpenFailure(int error, const std::string& path);

}  // namespace tarvo::link
