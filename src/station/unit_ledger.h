// The station's side of the history store: the pool of per-unit values
// (seeded from the units file, a row claimed per unit in one transaction) and
// whether a unit was provisioned before with the same profile. One connection,
// shared by the units' threads one call at a time.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "history/store.h"
#include "sys/result.h"

namespace tarvo::station {

class UnitLedger {
 public:
  // Opens (making or upgrading) the store and seeds `pool` with `poolValues`.
  static sys::Result<std::unique_ptr<UnitLedger>, std::string> Open(
      const history::StoreTarget& target, std::string pool,
      std::span<const std::string> poolValues);

  // The pool row given to the unit: the one it had, else the next free one;
  // nullopt when none is left.
  sys::Result<std::optional<std::string>, std::string> Claim(const std::string& imei);
  // A unit whose last station verdict with this profile was "done".
  sys::Result<bool, std::string> Provisioned(const std::string& imei,
                                             const std::string& profileSha256);
  // The store's salt for the fingerprints of secret values.
  const history::SecretPolicy& secrets() const { return store_->secrets(); }
  const history::StoreTarget& target() const { return store_->target(); }

 private:
  UnitLedger(std::unique_ptr<history::Store> store, std::string pool)
      : store_(std::move(store)), pool_(std::move(pool)) {}

  std::mutex mutex_;
  std::unique_ptr<history::Store> store_;
  std::string pool_;
};

// The outcome lines of a station-unit event that the ledger reads back.
inline constexpr std::string_view kVerdictDoneLine = "verdict: done";
inline constexpr std::string_view kProfileLinePrefix = "profile: ";

}  // namespace tarvo::station
