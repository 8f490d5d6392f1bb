/*
 * Opens the history store for the station, seeds a named pool of per-unit values when any are
 * given, and then answers two questions: which pool value a unit gets, and whether the unit's
 * latest station-unit event with a given profile hash says done. Open has to succeed before Claim
 * or Provisioned can be used. Both of those lock the same mutex, so the one store connection
 * serves one thread at a time.
 */
#include "station/unit_ledger.h"

#include <algorithm>

namespace tarvo::station {

sys::Result<std::unique_ptr<UnitLedger>, std::string> UnitLedger::Open(
    const history::StoreTarget& target, std::string pool, std::span<const std::string> poolValues) {
  auto store = history::Store::Open(target, {});
  if (!store.ok()) return sys::Fail(store.error);
  if (!poolValues.empty()) {
    if (auto error = store.value->SeedPool(pool, poolValues); !error.empty()) {
      return sys::Fail(error);
    }
  }
  // The constructor is private, so std::make_unique cannot reach it and the object is built with
  // new inside this static member.
  return std::unique_ptr<UnitLedger>(new UnitLedger(std::move(store.value), std::move(pool)));
}

sys::Result<std::optional<std::string>, std::string> UnitLedger::Claim(const std::string& imei) {
  std::lock_guard lock(mutex_);
  auto claim = store_->ClaimPoolValue(pool_, imei);
  if (!claim.ok()) return sys::Fail(claim.error);
  return claim.value;
}

sys::Result<bool, std::string> UnitLedger::Provisioned(const std::string& imei,
                                                       const std::string& profileSha256) {
  std::lock_guard lock(mutex_);
  auto record = store_->UnitRecord(imei);
  if (!record.ok()) return sys::Fail(record.error);
  // This must match the line that Record in unit_run.cpp writes: the same prefix followed by the
  // unit profile hash.
  const std::string profileLine = std::string(kProfileLinePrefix) + profileSha256;
  // The latest station verdict counts: a unit that failed after it was done
  // (reflashed, say) is provisioned again.
  for (auto it = record.value.rbegin(); it != record.value.rend(); ++it) {
    const auto& event = it->event;
    // Events of other kinds (connections, settings) share the unit's record and are passed over.
    if (event.kind != history::kind::kStationUnit) continue;
    const auto has = [&](std::string_view line) {
      return std::find(event.outcome.begin(), event.outcome.end(), line) != event.outcome.end();
    };
    // A verdict under a different profile hash does not decide anything, so a unit done with old
    // values is worked again when its values change.
    if (!has(profileLine)) continue;
    return has(kVerdictDoneLine);
  }
  // No station-unit event with this profile, including an empty record, means not provisioned.
  return false;
}

}  // namespace tarvo::station
