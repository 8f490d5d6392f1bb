/*
 * Builds the control table once, on first use: one control with no command behind it, followed by
 * every setting row's controls, all sorted by id. FindControl relies on that sort to binary-search
 * by id, while FindControlByKey scans the whole table for a key.
 */
#include "protocol/control_inventory.h"

#include <algorithm>

#include "protocol/control_ids.h"
#include "protocol/setting_row.h"

namespace tarvo::protocol {
namespace {

// The settings' controls, and the few that stand for nothing in the device.
std::vector<ControlDefinition> BuildInventory() {
  std::vector<ControlDefinition> c{
      // No command stands behind this box.
      {.id = ctl::kNoSignalVibro,
       .key = "voice.no_signal_vibro",
       .kind = ControlKind::kCheckbox,
       .caption = TARVO_TRANSLATE_NOOP("Controls", "Нет сигнала (вибро)")},
  };
  for (const SettingRow& row : SettingTable()) {
    c.insert(c.end(), row.controls.begin(), row.controls.end());
  }
  // The sort by id is what makes the lower_bound search in FindControl valid.
  std::sort(c.begin(), c.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  return c;
}

}  // namespace

std::span<const ControlDefinition> ControlInventory() {
  // As a function-local static, the vector lives for the rest of the program, so the returned
  // spans and pointers into it stay valid.
  static const std::vector<ControlDefinition> inventory = BuildInventory();
  return inventory;
}

const ControlDefinition* FindControl(ControlId id) {
  const auto all = ControlInventory();
  const auto it = std::lower_bound(
      all.begin(), all.end(), id, [](const ControlDefinition& c, ControlId v) { return c.id < v; });
  // lower_bound yields the first entry whose id is not below `id`; an entry with a larger id means
  // the id is absent, so the result is nullptr.
  return it != all.end() && it->id == id ? &*it : nullptr;
}

const ControlDefinition* FindControlByKey(std::string_view key) {
  // This is a linear scan in id order; the first control with that key wins.
  for (const auto& control : ControlInventory()) {
    if (control.key == key) return &control;
  }
  return nullptr;
}

}  // namespace tarvo::protocol
