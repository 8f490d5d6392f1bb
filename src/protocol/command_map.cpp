#include "protocol/command_map.h"

#include <array>

namespace tarvo::protocol {
namespace {

constexpr std::array kCommandMap{
    CommandEntry{cmd::kConnect, "Connect"},
    CommandEntry{cmd::kDisconnect, "Disconnect"},
    CommandEntry{cmd::kGetVersion, "GetVersion"},
    CommandEntry{cmd::kToggleLed, "ToggleLed"},
    CommandEntry{cmd::kSwitchOnVoice, "SwitchOnVoice"},
    CommandEntry{cmd::kSwitchOnVibro, "SwitchOnVibro"},
    CommandEntry{cmd::kSetLogFlags, "SetLogFlags"},
    CommandEntry{cmd::kGetLogFlags, "GetLogFlags"},
    CommandEntry{cmd::kSetMasterFlag, "SetMasterFlag"},
    CommandEntry{cmd::kGetMasterFlag, "GetMasterFlag"},
    CommandEntry{cmd::kSetButtonNumber, "SetButtonNumber"},
    CommandEntry{cmd::kGetButtonNumber, "GetButtonNumber"},
    CommandEntry{cmd::kSetVolume, "SetVolume"},
    CommandEntry{cmd::kGetVolume, "GetVolume"},
    CommandEntry{cmd::kSetMicGain, "SetMicGain"},
    CommandEntry{cmd::kGetMicGain, "GetMicGain"},
    CommandEntry{cmd::kGetDeviceId, "GetDeviceId"},
    CommandEntry{cmd::kSetServerAckFlag, "SetServerAckFlag"},
    CommandEntry{cmd::kGetServerAckFlag, "GetServerAckFlag"},
    CommandEntry{cmd::kSetDataPeriod, "SetDataPeriod"},
    CommandEntry{cmd::kGetDataPeriod, "GetDataPeriod"},
    CommandEntry{cmd::kSetMqttBroker, "SetMqttBroker"},
    CommandEntry{cmd::kGetMqttBroker, "GetMqttBroker"},
    CommandEntry{cmd::kSetMqttUsername, "SetMqttUsername"},
    CommandEntry{cmd::kGetMqttUsername, "GetMqttUsername"},
    CommandEntry{cmd::kSetMqttPassword, "SetMqttPassword"},
    CommandEntry{cmd::kGetMqttPassword, "GetMqttPassword"},
    CommandEntry{cmd::kSetMqttPort, "SetMqttPort"},
    CommandEntry{cmd::kGetMqttPort, "GetMqttPort"},
    CommandEntry{cmd::kSetMqttTopic, "SetMqttTopic"},
    CommandEntry{cmd::kGetMqttTopic, "GetMqttTopic"},
    CommandEntry{cmd::kGetImei, "GetImei"},
    CommandEntry{cmd::kGetImsi, "GetImsi"},
    CommandEntry{cmd::kSetApn, "SetApn"},
    CommandEntry{cmd::kGetApn, "GetApn"},
    CommandEntry{cmd::kSetLoraEnableFlag, "SetLoraEnableFlag"},
    CommandEntry{cmd::kGetLoraEnableFlag, "GetLoraEnableFlag"},
    CommandEntry{cmd::kSetLoraDevEui, "SetLoraDevEui"},
    CommandEntry{cmd::kGetLoraDevEui, "GetLoraDevEui"},
    CommandEntry{cmd::kSetLoraAppEui, "SetLoraAppEui"},
    CommandEntry{cmd::kGetLoraAppEui, "GetLoraAppEui"},
    CommandEntry{cmd::kSetLoraAppKey, "SetLoraAppKey"},
    CommandEntry{cmd::kGetLoraAppKey, "GetLoraAppKey"},
    CommandEntry{cmd::kSetLoraBand, "SetLoraBand"},
    CommandEntry{cmd::kGetLoraBand, "GetLoraBand"},
    CommandEntry{cmd::kSetLoraServerAckFlag, "SetLoraServerAckFlag"},
    CommandEntry{cmd::kGetLoraServerAckFlag, "GetLoraServerAckFlag"},
    CommandEntry{cmd::kSetLoraHopData, "SetLoraHopData"},
    CommandEntry{cmd::kGetLoraHopData, "GetLoraHopData"},
    CommandEntry{cmd::kSetXnbEnableFlag, "SetXnbEnableFlag"},
    CommandEntry{cmd::kGetXnbEnableFlag, "GetXnbEnableFlag"},
    CommandEntry{cmd::kGetXnbId, "GetXnbId"},
    CommandEntry{cmd::kSetWifiEnableFlag, "SetWifiEnableFlag"},
    CommandEntry{cmd::kGetWifiEnableFlag, "GetWifiEnableFlag"},
    CommandEntry{cmd::kSetWifiSsid, "SetWifiSsid"},
    CommandEntry{cmd::kGetWifiSsid, "GetWifiSsid"},
    CommandEntry{cmd::kSetWifiPwd, "SetWifiPwd"},
    CommandEntry{cmd::kGetWifiPwd, "GetWifiPwd"},
    CommandEntry{cmd::kSetSizTag, "SetSizTag"},
    CommandEntry{cmd::kGetSizTag, "GetSizTag"},
    CommandEntry{cmd::kSetSizRssi, "SetSizRssi"},
    CommandEntry{cmd::kGetSizRssi, "GetSizRssi"},
    CommandEntry{cmd::kSetBracelet, "SetBracelet"},
    CommandEntry{cmd::kGetBracelet, "GetBracelet"},
    CommandEntry{cmd::kSetBleNamespace, "SetBleNamespace"},
    CommandEntry{cmd::kGetBleNamespace, "GetBleNamespace"},
    CommandEntry{cmd::kSetBleScanTime, "SetBleScanTime"},
    CommandEntry{cmd::kGetBlePeriod, "GetBlePeriod"},
    CommandEntry{cmd::kSetAuxDevice, "SetGasAnalyzerData, SetTokenData"},
    CommandEntry{cmd::kGetBleAuxData, "GetBleAuxData"},
    CommandEntry{cmd::kSetImmobilitySettings, "SetImmobilitySettings"},
    CommandEntry{cmd::kGetImmobilitySettings, "GetImmobilitySettings"},
    CommandEntry{cmd::kSetShockSettings, "SetShockSettings"},
    CommandEntry{cmd::kGetShockSettings, "GetShockSettings"},
    CommandEntry{cmd::kSetFfallSettings, "SetFfallSettings"},
    CommandEntry{cmd::kGetFfallSettings, "GetFfallSettings"},
    CommandEntry{cmd::kSetGnssAlwaysFlag, "SetGnssAlwaysFlag"},
    CommandEntry{cmd::kGetGnssAlwaysFlag, "GetGnssAlwaysFlag"},
};

struct TimeoutEntry {
  CommandCode code;
  std::uint32_t ms;
};

// Commands the device needs longer for; everything else gets the default.
// The second Connect frame (60000 ms) is the handshake's own affair.
constexpr std::array kLongTimeouts{
    TimeoutEntry{cmd::kGetVersion, 1200},   TimeoutEntry{cmd::kSetLoraBand, 1200},
    TimeoutEntry{cmd::kGetBracelet, 1200},  TimeoutEntry{cmd::kSetBracelet, 2400},
    TimeoutEntry{cmd::kSetAuxDevice, 2400}, TimeoutEntry{cmd::kGetBleAuxData, 10000},
};

}  // namespace

std::span<const CommandEntry> CommandMap() {
  return kCommandMap;
}

std::uint32_t ReplyTimeoutMs(CommandCode code) {
  for (const auto& entry : kLongTimeouts) {
    if (entry.code == code) return entry.ms;
  }
  return kDefaultTimeoutMs;
}

}  // namespace tarvo::protocol
