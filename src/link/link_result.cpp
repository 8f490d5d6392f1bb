/*
 * Maps each LinkError to the short text the header lists; the last return is reached only by a
 * value outside the enum.
 */
#include "link/link_result.h"

namespace tarvo::link {

std::string_view Describe(LinkError error) {
  switch (error) {
    case LinkError::kWriteFailed:
      return "write failed";
    case LinkError::kPortGone:
      return "port gone";
    case LinkError::kTimeout:
      return "timed out";
    case LinkError::kOtherCode:
      return "another code answered";
    case LinkError::kCancelled:
      return "cancelled";
  }
  return "unknown";
}

}  // namespace tarvo::link
