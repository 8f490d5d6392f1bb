/*
 * Looks up stored wire values of regular settings and tells which aux-device types are gas
 * analyzers.
 */
#include "sim/device_state.h"

#include <utility>

#include "sim/setting_rows.h"

namespace tarvo::sim {

const Bytes* DeviceState::Value(std::string_view key, std::size_t index) const {
  const int row = RowIndex(key);
  // A negative row (unknown key) and a row past the end of regular, in a state holding fewer rows,
  // both yield nullptr.
  if (row < 0 || static_cast<std::size_t>(row) >= regular.size()) return nullptr;
  const auto& slots = regular[static_cast<std::size_t>(row)];
  return index < slots.size() ? &slots[index] : nullptr;
}

Bytes* DeviceState::Value(std::string_view key, std::size_t index) {
  return const_cast<Bytes*>(std::as_const(*this).Value(key, index));
}

bool IsGasAnalyzerType(std::uint8_t type) {
  // For example, 4 is a gas analyzer, but 1 (the token) and 2 are not.
  return type == 0 || (type >= 3 && type <= 5);
}

}  // namespace tarvo::sim
