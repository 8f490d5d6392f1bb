// Profiles: a device's settings in a JSON file that a person can read and
// edit. After the format name and version come the settings under the keys of
// the control table, grouped like the window's pages ("lora.dev_eui" is
// {"lora": {"dev_eui": ...}}, "ble.siz_tags[3]" the fourth entry of a list).
// The read-only values (IMEI, IMSI, device ID, XNB ID) are information: kept,
// never written, never compared.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/control_inventory.h"
#include "protocol/operation_registry.h"

namespace tarvo::profile {

using Json = nlohmann::ordered_json;

inline constexpr std::string_view kProfileFormat = "tarvoconfig-profile";
inline constexpr int kProfileVersion = 1;

// One setting of the device: the controls one write operation (with its
// index) sends, and the read that brings them back.
struct ProfileSetting {
  const protocol::OperationEntry* get = nullptr;
  const protocol::OperationEntry* set = nullptr;  // none for information
  int index = 0;
  std::vector<const protocol::ControlDefinition*> controls;  // in table order

  bool information() const { return set == nullptr; }
};

// Every setting a profile can hold: the writable ones in the order of the
// bulk write, then the information.
std::span<const ProfileSetting> ProfileSettings();
// The setting a control belongs to; nullptr for a control that stands for
// nothing in the device.
const ProfileSetting* SettingOf(const protocol::ControlDefinition& control);

// The keys a profile can hold that are written.
std::size_t WritableKeys();

// Whether some key of a profile begins with `prefix`.
bool KeysUnder(std::string_view prefix);

// A key's place in the file: the names of the objects on the way, the last
// name, and the position in a list for a key such as "ble.siz_tags[3]".
struct KeyPath {
  std::vector<std::string> objects;
  std::string name;
  std::optional<std::size_t> position;
};
KeyPath SplitKey(std::string_view key);

}  // namespace tarvo::profile
