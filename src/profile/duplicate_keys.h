// The same key twice in one object. A JSON reader keeps one of the two
// without a word, so a profile edited by hand would write a value its author
// may not have meant: the profile is refused instead.
//
// The reader also bounds the file's shape: a profile is a few groups deep and
// no group holds more keys than the device has settings, so anything deeper
// or wider is refused as it is read, before it costs time or stack.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "profile/profile_reading.h"

namespace tarvo::profile {

// Thrown from the parser's events to stop reading a file that cannot be a
// profile.
struct ShapeRefused {
  ProfileProblem problem;
};

// Fed the parser's events; names each repeated key by its path.
class DuplicateKeys {
 public:
  // Nesting deeper than this, or a group of more keys, stops the reading.
  static constexpr int kMaxDepth = 32;
  static std::size_t MaxKeysInGroup();

  bool Event(int depth, Json::parse_event_t event, const Json& parsed);

  const std::vector<ProfileProblem>& found() const { return found_; }

 private:
  struct Object {
    std::unordered_set<std::string> keys;
    std::string current;  // the key whose value is being read
  };

  void Take(std::string key);
  std::string PathTo(const Object& object) const;

  std::vector<Object> open_;
  std::vector<ProfileProblem> found_;
};

}  // namespace tarvo::profile
