// The same key twice in one object. A JSON reader keeps one of the two
// without a word, so a profile edited by hand would write a value its author
// may not have meant: the profile is refused instead.
#pragma once

#include <string>
#include <vector>

#include "profile/profile_reading.h"

namespace tarvo::profile {

// Fed the parser's events; names each repeated key by its path.
class DuplicateKeys {
 public:
  bool Event(Json::parse_event_t event, const Json& parsed);

  const std::vector<ProfileProblem>& found() const { return found_; }

 private:
  struct Object {
    std::vector<std::string> keys;
    std::string current;  // the key whose value is being read
  };

  void Take(std::string key);

  std::vector<Object> open_;
  std::vector<ProfileProblem> found_;
};

}  // namespace tarvo::profile
