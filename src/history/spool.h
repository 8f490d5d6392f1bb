// Events waiting for their store: a local SQLite file beside the default
// store. Each event is put in one transaction and leaves only once its store
// has committed it, so a killed program loses none and the store's own check
// of event ids keeps a second delivery from counting twice.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/event.h"
#include "history/fingerprint.h"
#include "history/sql_connection.h"
#include "history/store.h"

namespace tarvo::history {

struct SpooledEvent {
  std::int64_t seq = 0;
  Event event;
};

class Spool {
 public:
  static Answer<std::unique_ptr<Spool>> Open(const std::filesystem::path& path);

  // `target` is the store's key (StoreTarget::Key).
  std::string Put(const std::string& target, const Event& event);
  // The oldest `limit` events for the target, in the order they were put.
  Answer<std::vector<SpooledEvent>> Oldest(const std::string& target, std::int64_t limit);
  std::string Remove(const std::string& target, const std::vector<SpooledEvent>& delivered);
  Answer<std::int64_t> Count(const std::string& target);

  // The store's secret policy as last seen, so that events spooled while it
  // is away are fingerprinted with its salt.
  std::optional<SecretPolicy> Policy(const std::string& target);
  std::string SavePolicy(const std::string& target, const SecretPolicy& policy);

 private:
  explicit Spool(std::unique_ptr<SqlConnection> connection) : sql_(std::move(connection)) {}

  std::unique_ptr<SqlConnection> sql_;
};

}  // namespace tarvo::history
