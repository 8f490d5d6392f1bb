/*
 * Builds the table of profile settings once from the control table and the bulk sequences, then
 * answers questions about it: which setting a control belongs to, how many keys are written,
 * whether a key begins with a prefix, and how a key splits into its place in the file. Each table
 * is a function-local static built on first call. SettingOf and KeysUnder rest on ProfileSettings,
 * so they share one vector and the addresses in it.
 */
#include "profile/profile_keys.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "protocol/bulk_sequences.h"

namespace tarvo::profile {
namespace {

// A setting is kept only if some control names its exact get, set and index. Write calls come
// first; then reads with no paired set become information settings with a null set.
std::vector<ProfileSetting> BuildSettings() {
  std::vector<ProfileSetting> settings;
  const auto add = [&settings](const protocol::OperationEntry* get,
                               const protocol::OperationEntry* set, int index) {
    ProfileSetting setting{get, set, index, {}};
    for (const auto& control : protocol::ControlInventory()) {
      const auto& ops = control.setting;
      // For an information setting the set name compared is "", so only controls whose own set
      // name is empty match.
      if (ops.get == get->name && ops.set == (set ? set->name : "") && ops.index == index) {
        setting.controls.push_back(&control);
      }
    }
    if (!setting.controls.empty()) settings.push_back(std::move(setting));
  };
  for (const auto& call : protocol::WriteAllSequence()) {
    add(protocol::PairedGet(*call.entry), call.entry, call.index);
  }
  for (const auto& call : protocol::ReadAllSequence()) {
    if (protocol::PairedSets(*call.entry).empty()) add(call.entry, nullptr, call.index);
  }
  return settings;
}

}  // namespace

std::span<const ProfileSetting> ProfileSettings() {
  static const std::vector<ProfileSetting> settings = BuildSettings();
  return settings;
}

const ProfileSetting* SettingOf(const protocol::ControlDefinition& control) {
  // Asked once for every key of a profile, however many it holds.
  static const auto settings = [] {
    std::unordered_map<const protocol::ControlDefinition*, const ProfileSetting*> of;
    for (const auto& setting : ProfileSettings()) {
      for (const auto* c : setting.controls) of.emplace(c, &setting);
    }
    return of;
  }();
  const auto it = settings.find(&control);
  return it == settings.end() ? nullptr : it->second;
}

std::size_t WritableKeys() {
  std::size_t count = 0;
  for (const auto& setting : ProfileSettings()) {
    if (!setting.information()) count += setting.controls.size();
  }
  return count;
}

bool KeysUnder(std::string_view prefix) {
  static const auto keys = [] {
    std::vector<std::string_view> sorted;
    for (const auto& c : protocol::ControlInventory()) {
      if (SettingOf(c)) sorted.push_back(c.key);
    }
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }();
  // The first key not below the prefix is the one that would begin with it.
  const auto it = std::lower_bound(keys.begin(), keys.end(), prefix);
  return it != keys.end() && it->starts_with(prefix);
}

KeyPath SplitKey(std::string_view key) {
  KeyPath path;
  // Every part before a dot is an object name: "ble.siz_tags[3]" gives objects {"ble"}, name
  // "siz_tags", position 3.
  for (std::size_t dot; (dot = key.find('.')) != std::string_view::npos;) {
    path.objects.emplace_back(key.substr(0, dot));
    key.remove_prefix(dot + 1);
  }
  const auto bracket = key.find('[');
  path.name = std::string(key.substr(0, bracket));
  if (bracket != std::string_view::npos) {
    std::size_t n = 0;
    // from_chars stops at "]". If no digits follow, n keeps 0.
    std::from_chars(key.data() + bracket + 1, key.data() + key.size(), n);
    path.position = n;
  }
  return path;
}

}  // namespace tarvo::profile
