#include "profile/duplicate_keys.h"

#include "protocol/control_inventory.h"

namespace tarvo::profile {

std::size_t DuplicateKeys::MaxKeysInGroup() {
  // Every control's key, and the format and version beside them.
  return protocol::ControlInventory().size() + 2;
}

bool DuplicateKeys::Event(int depth, Json::parse_event_t event, const Json& parsed) {
  switch (event) {
    case Json::parse_event_t::object_start:
    case Json::parse_event_t::array_start:
      if (depth >= kMaxDepth) {
        throw ShapeRefused{
            {"", "not a profile: nested more than " + std::to_string(kMaxDepth) + " levels deep"}};
      }
      if (event == Json::parse_event_t::object_start) open_.emplace_back();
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

std::string DuplicateKeys::PathTo(const Object& object) const {
  std::string path;
  for (const Object& outer : open_) {
    if (&outer == &object) break;
    path += outer.current + ".";
  }
  return path;
}

void DuplicateKeys::Take(std::string key) {
  Object& object = open_.back();
  object.current = key;
  if (!object.keys.insert(std::move(key)).second) {
    found_.push_back({PathTo(object) + object.current, "appears more than once in its group"});
  } else if (object.keys.size() > MaxKeysInGroup()) {
    // The reader's own object is a list kept in order, slow to grow by a key
    // at a time: a group this wide is refused before it grows further.
    std::string group = PathTo(object);
    if (!group.empty()) group.pop_back();
    const std::string why = "holds more than " + std::to_string(MaxKeysInGroup()) +
                            " keys; no group of a profile has so many";
    throw ShapeRefused{{group, group.empty() ? "not a profile: it " + why : why}};
  }
}

}  // namespace tarvo::profile
