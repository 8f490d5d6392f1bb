// One recorded event: what a device operation did to one unit, by whom, from
// where. Recording sends nothing to the device; an event is made from what the
// operation already read and wrote.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::history {

// The kinds of event the window, the command line and the station record.
namespace kind {
inline constexpr std::string_view kConnect = "connect";
inline constexpr std::string_view kGet = "get";
inline constexpr std::string_view kSet = "set";
inline constexpr std::string_view kReadAll = "read-all";
inline constexpr std::string_view kWriteAll = "write-all";
inline constexpr std::string_view kWriteChanged = "write-changed";
inline constexpr std::string_view kWriteSelected = "write-selected";
inline constexpr std::string_view kProfileRead = "profile-read";
inline constexpr std::string_view kProfileWrite = "profile-write";
inline constexpr std::string_view kStationUnit = "station-unit";
}  // namespace kind

// One setting an event touched, by its profile key. A value is nullopt when
// it is not known (never read before a Set, or no read-back after it).
struct SettingChange {
  std::string key;
  std::optional<std::string> before;
  std::optional<std::string> after;

  bool operator==(const SettingChange&) const = default;
};

// The unit as far as its connection has read it; empty means not read yet.
struct Identity {
  std::string imei;
  std::string imsi;
  std::string deviceId;
  // Module version texts by their keys ("about.fw_version", ...).
  std::map<std::string, std::string> versions;

  bool operator==(const Identity&) const = default;
};

struct Event {
  // Unique, made when the event is recorded: a delivery that is retried finds
  // it already stored.
  std::string id;
  std::string at;  // UTC, "2026-12-13T04:05:06.789Z"
  std::string operatorName;
  std::string station;
  std::string program;
  std::string programVersion;
  std::string port;
  // Joins the events of one connection made before its IMEI was known to the
  // unit once a read brings it.
  std::string connectionId;
  Identity identity;
  std::string kind;
  std::vector<SettingChange> changes;
  std::vector<std::string> outcome;  // the operation's outcome lines

  bool operator==(const Event&) const = default;
};

// An id no other event has: 128 random bits in hex.
std::string NewEventId();
// Now, in the form of Event::at.
std::string UtcNow();

}  // namespace tarvo::history
