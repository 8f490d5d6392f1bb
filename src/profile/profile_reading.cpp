/*
 * Turns a profile's text into checked entries and problems. ParseProfile stops at the first stage
 * that fails: the parse itself (or a shape refused during it), keys given twice, or the format and
 * version. Only a file that passes all of these is walked. ProfileReader turns the nested objects
 * and lists back into dotted and bracketed keys and checks each leaf with CheckValue. A bad key
 * adds a problem and the walk goes on, so one file can give many problems.
 */
#include "profile/profile_reading.h"

#include <algorithm>
#include <optional>

#include "profile/duplicate_keys.h"
#include "profile/profile_words.h"
#include "profile/value_check.h"

namespace tarvo::profile {
namespace {

using protocol::ControlDefinition;

class ProfileReader {
 public:
  explicit ProfileReader(LoadedProfile& out) : out_(out) {}

  void Object(const Json& object, const std::string& prefix) {
    for (const auto& [name, value] : object.items()) {
      const std::string path = prefix.empty() ? name : prefix + "." + name;
      // Only at the top level are these names skipped; a nested "format" is read like any other
      // key.
      if (prefix.empty() && (name == "format" || name == "version")) continue;
      // A group or list is entered only when some profile key lies under that path. Anything else
      // is judged as a leaf, which is where unknown keys get reported.
      if (value.is_object() && KeysUnder(path + ".")) {
        Object(value, path);
      } else if (value.is_array() && KeysUnder(path + "[")) {
        List(value, path);
      } else {
        Leaf(path, value);
      }
    }
  }

 private:
  void List(const Json& list, const std::string& path) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      // "[null, 5]" reads only "key[1]"; the null is a gap, which matches the nulls MakeProfile
      // pads lists with.
      if (list[i].is_null()) continue;  // left out
      Leaf(path + "[" + std::to_string(i) + "]", list[i]);
    }
  }

  void Leaf(const std::string& key, const Json& value) {
    const ControlDefinition* control = protocol::FindControlByKey(key);
    // A key that names a group or list but holds a single value gets its own message, before the
    // unknown or nothing-in-the-device cases.
    if (!control || !SettingOf(*control)) {
      if (KeysUnder(key + ".")) return Problem(key, "expected a group of settings");
      if (KeysUnder(key + "[")) return Problem(key, "expected a list");
      return Problem(key, control ? "stands for nothing in the device" : "unknown key");
    }
    auto checked = CheckValue(*control, value);
    if (!checked) return Problem(key, checked.error());
    out_.entries.push_back({control, std::move(*checked)});
  }

  void Problem(const std::string& key, std::string reason) {
    out_.problems.push_back({key, std::move(reason)});
  }

  LoadedProfile& out_;
};

// The version check comes first: a file of another format or version says
// nothing about its keys that could be trusted.
std::optional<ProfileProblem> CheckFormat(const Json& doc) {
  if (!doc.is_object()) return ProfileProblem{"", "not a profile: expected a JSON object"};
  if (!doc.contains("format") || doc["format"] != std::string(kProfileFormat)) {
    return ProfileProblem{"format", "expected " + Quoted(kProfileFormat)};
  }
  if (!doc.contains("version") || doc["version"] != kProfileVersion) {
    const std::string given = doc.contains("version") ? doc["version"].dump() : "none";
    return ProfileProblem{"version", "this program reads version " +
                                         std::to_string(kProfileVersion) + ", not " + given};
  }
  return std::nullopt;
}

}  // namespace

LoadedProfile ParseProfile(std::string_view text) {
  LoadedProfile loaded;
  Json doc;
  DuplicateKeys duplicates;
  try {
    doc = Json::parse(text.begin(), text.end(),
                      [&duplicates](int depth, Json::parse_event_t event, Json& parsed) {
                        return duplicates.Event(depth, event, parsed);
                      });
  } catch (const ShapeRefused& refused) {
    loaded.problems.push_back(refused.problem);
    return loaded;
  } catch (const Json::exception& e) {
    // A parse error, or a number beyond what a double holds (1e309).
    // "[json.exception.parse_error.101] parse error at line 2, ...": the
    // part after the tag is for people.
    std::string what = e.what();
    const auto tag = what.find("] ");
    loaded.problems.push_back(
        {"", "not JSON: " + what.substr(tag == std::string::npos ? 0 : tag + 2)});
    return loaded;
  }
  // When a key is given twice, those are the only problems reported and the format is not checked.
  if (!duplicates.found().empty()) {
    loaded.problems = duplicates.found();
    return loaded;
  }
  if (auto problem = CheckFormat(doc)) {
    loaded.problems.push_back(std::move(*problem));
    return loaded;
  }
  ProfileReader(loaded).Object(doc, "");
  // The walk follows the file's own order; sorting by control id gives the same order whatever
  // order the file used.
  std::sort(
      loaded.entries.begin(), loaded.entries.end(),
      [](const ProfileEntry& a, const ProfileEntry& b) { return a.control->id < b.control->id; });
  return loaded;
}

}  // namespace tarvo::profile
