#include "profile/profile_keys.h"

#include <algorithm>
#include <charconv>

#include "protocol/bulk_sequences.h"

namespace tarvo::profile {
namespace {

std::vector<ProfileSetting> BuildSettings() {
  std::vector<ProfileSetting> settings;
  const auto add = [&settings](const protocol::OperationEntry* get,
                               const protocol::OperationEntry* set, int index) {
    ProfileSetting setting{get, set, index, {}};
    for (const auto& control : protocol::ControlInventory()) {
      const auto& ops = control.setting;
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
  for (const auto& setting : ProfileSettings()) {
    if (std::find(setting.controls.begin(), setting.controls.end(), &control) !=
        setting.controls.end()) {
      return &setting;
    }
  }
  return nullptr;
}

std::size_t WritableKeys() {
  std::size_t count = 0;
  for (const auto& setting : ProfileSettings()) {
    if (!setting.information()) count += setting.controls.size();
  }
  return count;
}

bool KeysUnder(std::string_view prefix) {
  return std::any_of(protocol::ControlInventory().begin(), protocol::ControlInventory().end(),
                     [prefix](const protocol::ControlDefinition& c) {
                       return SettingOf(c) && c.key.starts_with(prefix);
                     });
}

KeyPath SplitKey(std::string_view key) {
  KeyPath path;
  for (std::size_t dot; (dot = key.find('.')) != std::string_view::npos;) {
    path.objects.emplace_back(key.substr(0, dot));
    key.remove_prefix(dot + 1);
  }
  const auto bracket = key.find('[');
  path.name = std::string(key.substr(0, bracket));
  if (bracket != std::string_view::npos) {
    std::size_t n = 0;
    std::from_chars(key.data() + bracket + 1, key.data() + key.size(), n);
    path.position = n;
  }
  return path;
}

}  // namespace tarvo::profile
