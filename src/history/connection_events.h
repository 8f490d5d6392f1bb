// The events of one connection: made with its port, its operator and
// station, and the unit as far as the connection has read it. Events made
// before the IMEI is read carry the connection's id only; the store gives
// them the IMEI when an event of the same connection brings it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "history/event.h"
#include "history/origin.h"

namespace tarvo::history {

class ConnectionEvents {
 public:
  // `program` is "tarvoconfig" or "tarvoconfig-cli".
  ConnectionEvents(std::string program, std::string port, Origin origin = CurrentOrigin());

  // What the connection has read of the unit so far; the operations that read
  // the IMEI, IMSI, device ID or a version update it.
  Identity& identity() { return identity_; }
  const Identity& identity() const { return identity_; }
  const std::string& connectionId() const { return connectionId_; }

  Event Make(std::string_view kind, std::vector<SettingChange> changes,
             std::vector<std::string> outcome) const;

 private:
  std::string program_;
  std::string port_;
  Origin origin_;
  std::string connectionId_;
  Identity identity_;
};

}  // namespace tarvo::history
