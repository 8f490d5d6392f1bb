// Failure reasons in test messages by name rather than as raw bytes.
#pragma once

#include <ostream>

#include "link/link_result.h"

namespace tarvo::link {

inline void PrintTo(LinkError error, std::ostream* os) {
  *os << Describe(error);
}

}  // namespace tarvo::link
