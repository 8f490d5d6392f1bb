/*
 * Checks at compile time that every row sits at its LimitId's position, because Limit() indexes
 * the table directly, and finds a row by key with a linear scan.
 */
#include "sim/device_limits.h"

namespace tarvo::sim {
namespace {

constexpr bool InIdOrder() {
  for (std::size_t i = 0; i < kDeviceLimits.size(); ++i) {
    if (static_cast<std::size_t>(kDeviceLimits[i].id) != i) return false;
  }
  return true;
}
static_assert(InIdOrder(), "kDeviceLimits must list its rows in LimitId order");

}  // namespace

const DeviceLimit* FindDeviceLimit(std::string_view key) {
  for (const DeviceLimit& limit : kDeviceLimits) {
    if (limit.key == key) return &limit;
  }
  return nullptr;
}

}  // namespace tarvo::sim
