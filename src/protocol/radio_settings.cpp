// WiFi, XNB and GNSS switches and texts.
#include <array>

#include "protocol/control_ids.h"
#include "protocol/groups.h"

namespace tarvo::protocol {
namespace {

// Each array is the one target of a plain setting: the words of its progress line and the control
// its value is shown in or read from.
constexpr std::array kWifiEnable{Target{"WiFi enable flag", ctl::kWifiEnableFlag}};
constexpr std::array kWifiSsid{Target{"WiFi ssid", ctl::kWifiSsid}};
constexpr std::array kWifiPwd{Target{"WiFi pwd", ctl::kWifiPwd}};
constexpr std::array kXnbEnable{Target{"XNB enable flag", ctl::kXnbEnableFlag}};
constexpr std::array kXnbId{Target{"XNB ID", ctl::kXnbId}};
// Flag targets name checkboxes, so their value travels as one byte, 1 or 0.
constexpr std::array kGnssAlways{Target{"GNSS always flag", ctl::kGnssAlwaysFlag}};

// Flag rows need no read limit. The SSID and password read at most 63 characters from their edits.
// GetXnbId has neither a set name nor a set code, so its setCode stays 0 and the row is read-only.
const SettingRow kRows[] = {
    {.getName = "GetWifiEnableFlag",
     .setName = "SetWifiEnableFlag",
     .getCode = cmd::kGetWifiEnableFlag,
     .setCode = cmd::kSetWifiEnableFlag,
     .shape = Shape::kFlag,
     .targets = kWifiEnable},
    {.getName = "GetWifiSsid",
     .setName = "SetWifiSsid",
     .getCode = cmd::kGetWifiSsid,
     .setCode = cmd::kSetWifiSsid,
     .shape = Shape::kText,
     .targets = kWifiSsid,
     .readLimit = 63},
    {.getName = "GetWifiPwd",
     .setName = "SetWifiPwd",
     .getCode = cmd::kGetWifiPwd,
     .setCode = cmd::kSetWifiPwd,
     .shape = Shape::kText,
     .targets = kWifiPwd,
     .readLimit = 63},
    {.getName = "GetXnbEnableFlag",
     .setName = "SetXnbEnableFlag",
     .getCode = cmd::kGetXnbEnableFlag,
     .setCode = cmd::kSetXnbEnableFlag,
     .shape = Shape::kFlag,
     .targets = kXnbEnable},
    {.getName = "GetXnbId", .getCode = cmd::kGetXnbId, .shape = Shape::kText, .targets = kXnbId},
    {.getName = "GetGnssAlwaysFlag",
     .setName = "SetGnssAlwaysFlag",
     .getCode = cmd::kGetGnssAlwaysFlag,
     .setCode = cmd::kSetGnssAlwaysFlag,
     .shape = Shape::kFlag,
     .targets = kGnssAlways},
};

}  // namespace

// The rows are a namespace-scope array with static storage, so whatever the returned group keeps
// of them stays valid.
OperationGroup RadioSettings() {
  // The second member is left empty.
  return {kRows, {}};
}

}  // namespace tarvo::protocol
