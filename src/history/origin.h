// Who records and from where: the operating system's user and host names.
#pragma once

#include <string>

namespace tarvo::history {

struct Origin {
  std::string operatorName;
  std::string station;
};

Origin CurrentOrigin();

}  // namespace tarvo::history
