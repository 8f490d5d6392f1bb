#include "profile/duplicate_keys.h"

#include <algorithm>

namespace tarvo::profile {

bool DuplicateKeys::Event(Json::parse_event_t event, const Json& parsed) {
  switch (event) {
    case Json::parse_event_t::object_start:
      open_.emplace_back();
      break;
    case Json::parse_event_t::object_end:
      if (!open_.empty()) open_.pop_back();
      break;
    case Json::parse_event_t::key:
      if (!open_.empty() && parsed.is_string()) Take(parsed.get<std::string>());
      break;
    default:
      break;
  }
  return true;
}

void DuplicateKeys::Take(std::string key) {
  Object& object = open_.back();
  if (std::find(object.keys.begin(), object.keys.end(), key) != object.keys.end()) {
    std::string path;
    for (const Object& outer : open_) {
      if (&outer == &object) break;
      path += outer.current + ".";
    }
    found_.push_back({path + key, "appears more than once in its group"});
  }
  object.keys.push_back(key);
  object.current = std::move(key);
}

}  // namespace tarvo::profile
