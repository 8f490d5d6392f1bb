#include <windows.h>

#include "link/open_failure.h"
#include "sys/windows_text.h"

namespace tarvo::link {

// A COM port that another program has open answers CreateFile with "access
// denied": with share mode 0 that is what "held" looks like on Windows.
OpenFailure ClassifyOpenFailure(int error, const std::string& /*path*/) {
  switch (static_cast<DWORD>(error)) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return {OpenFailureKind::kHeld, "it is held by another program"};
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return {OpenFailureKind::kMissing, "there is no such port"};
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_NOT_READY:
    case ERROR_GEN_FAILURE:
      return {OpenFailureKind::kGone, "the port is gone"};
    default:
      return {OpenFailureKind::kOther, sys::SystemMessage(static_cast<DWORD>(error))};
  }
}

}  // namespace tarvo::link
