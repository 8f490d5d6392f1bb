// Master flag, button numbers, volumes, microphone gain, IMEI, IMSI, APN.
#include <array>

#include "protocol/control_ids.h"
#include "protocol/groups.h"

namespace tarvo::protocol {
namespace {

// Each Target pairs a name with the control it stands for. Rows with a single control still use a
// one-element array.
constexpr std::array kMaster{Target{"Master flag", ctl::kMasterFlag}};
constexpr std::array kButtons{Target{"green button number", ctl::kGreenButtonNumber},
                              Target{"red button number", ctl::kRedButtonNumber}};
// Voice volume, tone volume and mic gain all share the bounds::kVolume range.
constexpr std::array kVolumes{Target{"voice volume", ctl::kVoiceVolume},
                              Target{"tone volume", ctl::kToneVolume}};
constexpr std::array kMic{Target{"mic gain", ctl::kMicGain}};
constexpr std::array kImei{Target{"IMEI", ctl::kImei}};
constexpr std::array kImsi{Target{"IMSI", ctl::kImsi}};
constexpr std::array kApn{Target{"APN", ctl::kApn}};

// IMEI and IMSI have no set name or set code, so they can only be read. The two indexed rows each
// have two targets. A read limit one past the text rule's limit lets an over-long text be noticed
// as too long instead of passing silently cut.
const SettingRow kRows[] = {
    {.getName = "GetMasterFlag",
     .setName = "SetMasterFlag",
     .getCode = cmd::kGetMasterFlag,
     .setCode = cmd::kSetMasterFlag,
     .shape = Shape::kFlag,
     .targets = kMaster},
    // A button number goes out with at most 30 characters.
    {.getName = "GetButtonNumber",
     .setName = "SetButtonNumber",
     .getCode = cmd::kGetButtonNumber,
     .setCode = cmd::kSetButtonNumber,
     .shape = Shape::kText,
     .targets = kButtons,
     .indexed = true,
     .readLimit = 31,
     .textRule = TextRule::kBelowReadLimit,
     .setAckAllowsMore = true},
    // A volume the control cannot hold is the device's fault: an ack error.
    {.getName = "GetVolume",
     .setName = "SetVolume",
     .getCode = cmd::kGetVolume,
     .setCode = cmd::kSetVolume,
     .shape = Shape::kNumber,
     .targets = kVolumes,
     .indexed = true,
     .readLimit = 7,
     .valueBytes = 1,
     .range = bounds::kVolume,
     .getRangeIsAckError = true},
    {.getName = "GetMicGain",
     .setName = "SetMicGain",
     .getCode = cmd::kGetMicGain,
     .setCode = cmd::kSetMicGain,
     .shape = Shape::kNumber,
     .targets = kMic,
     .readLimit = 7,
     .valueBytes = 1,
     .range = bounds::kVolume,
     .getRangeIsAckError = true},
    {.getName = "GetImei", .getCode = cmd::kGetImei, .shape = Shape::kText, .targets = kImei},
    {.getName = "GetImsi", .getCode = cmd::kGetImsi, .shape = Shape::kText, .targets = kImsi},
    {.getName = "GetApn",
     .setName = "SetApn",
     .getCode = cmd::kGetApn,
     .setCode = cmd::kSetApn,
     .shape = Shape::kText,
     .targets = kApn,
     .readLimit = 63},
};

}  // namespace

// The rows are static, so the returned group stays valid for the program's life. This group has no
// irregular operations.
OperationGroup GeneralSettings() {
  return {kRows, {}};
}

}  // namespace tarvo::protocol
