// Every command code the program sends; the simulated device answers the
// same ones. The high byte names the settings group, the low byte the item.
// A setting's Get code is its Set code plus one (0x0302 sets the APN, 0x0303
// gets it); read-only values have a Get code only.
#pragma once

#include <cstdint>

namespace tarvo::wire {

// The two bytes at the head of every message: which command, or which reply.
using CommandCode = std::uint16_t;

namespace cmd {
// The handshake, which the link runs itself.
inline constexpr CommandCode kConnect = 0x0000;
inline constexpr CommandCode kDisconnect = 0x0001;
// Group 0 also holds the versions, the hardware tests, the log flags and the
// master flag.
inline constexpr CommandCode kGetVersion = 0x0002;
inline constexpr CommandCode kToggleLed = 0x0003;
inline constexpr CommandCode kSwitchOnVoice = 0x0004;
inline constexpr CommandCode kSwitchOnVibro = 0x0005;
inline constexpr CommandCode kSetLogFlags = 0x0006;
inline constexpr CommandCode kGetLogFlags = 0x0007;
inline constexpr CommandCode kSetMasterFlag = 0x0008;
inline constexpr CommandCode kGetMasterFlag = 0x0009;
inline constexpr CommandCode kSetButtonNumber = 0x0100;
inline constexpr CommandCode kGetButtonNumber = 0x0101;
inline constexpr CommandCode kSetVolume = 0x0102;
inline constexpr CommandCode kGetVolume = 0x0103;
inline constexpr CommandCode kSetMicGain = 0x0104;
inline constexpr CommandCode kGetMicGain = 0x0105;
inline constexpr CommandCode kGetDeviceId = 0x0200;
inline constexpr CommandCode kSetServerAckFlag = 0x0203;
inline constexpr CommandCode kGetServerAckFlag = 0x0204;
inline constexpr CommandCode kSetDataPeriod = 0x0205;
inline constexpr CommandCode kGetDataPeriod = 0x0206;
inline constexpr CommandCode kSetMqttBroker = 0x0209;
inline constexpr CommandCode kGetMqttBroker = 0x020A;
inline constexpr CommandCode kSetMqttUsername = 0x020B;
inline constexpr CommandCode kGetMqttUsername = 0x020C;
inline constexpr CommandCode kSetMqttPassword = 0x020D;
inline constexpr CommandCode kGetMqttPassword = 0x020E;
inline constexpr CommandCode kSetMqttPort = 0x020F;
inline constexpr CommandCode kGetMqttPort = 0x0210;
inline constexpr CommandCode kSetMqttTopic = 0x0211;
inline constexpr CommandCode kGetMqttTopic = 0x0212;
inline constexpr CommandCode kGetImei = 0x0300;
inline constexpr CommandCode kGetImsi = 0x0301;
inline constexpr CommandCode kSetApn = 0x0302;
inline constexpr CommandCode kGetApn = 0x0303;
inline constexpr CommandCode kSetLoraEnableFlag = 0x0500;
inline constexpr CommandCode kGetLoraEnableFlag = 0x0501;
inline constexpr CommandCode kSetLoraDevEui = 0x0502;
inline constexpr CommandCode kGetLoraDevEui = 0x0503;
inline constexpr CommandCode kSetLoraAppEui = 0x0504;
inline constexpr CommandCode kGetLoraAppEui = 0x0505;
inline constexpr CommandCode kSetLoraAppKey = 0x0506;
inline constexpr CommandCode kGetLoraAppKey = 0x0507;
inline constexpr CommandCode kSetLoraBand = 0x0508;
inline constexpr CommandCode kGetLoraBand = 0x0509;
inline constexpr CommandCode kSetLoraServerAckFlag = 0x050A;
inline constexpr CommandCode kGetLoraServerAckFlag = 0x050B;
inline constexpr CommandCode kSetLoraHopData = 0x050C;
inline constexpr CommandCode kGetLoraHopData = 0x050D;
inline constexpr CommandCode kSetXnbEnableFlag = 0x0600;
inline constexpr CommandCode kGetXnbEnableFlag = 0x0601;
inline constexpr CommandCode kGetXnbId = 0x0603;
inline constexpr CommandCode kSetWifiEnableFlag = 0x0700;
inline constexpr CommandCode kGetWifiEnableFlag = 0x0701;
inline constexpr CommandCode kSetWifiSsid = 0x0702;
inline constexpr CommandCode kGetWifiSsid = 0x0703;
inline constexpr CommandCode kSetWifiPwd = 0x0704;
inline constexpr CommandCode kGetWifiPwd = 0x0705;
inline constexpr CommandCode kSetSizTag = 0x0800;
inline constexpr CommandCode kGetSizTag = 0x0801;
inline constexpr CommandCode kSetSizRssi = 0x0802;
inline constexpr CommandCode kGetSizRssi = 0x0803;
inline constexpr CommandCode kSetBracelet = 0x0804;
inline constexpr CommandCode kGetBracelet = 0x0805;
inline constexpr CommandCode kSetBleNamespace = 0x0806;
inline constexpr CommandCode kGetBleNamespace = 0x0807;
inline constexpr CommandCode kSetBleScanTime = 0x0808;
inline constexpr CommandCode kGetBlePeriod = 0x0809;
inline constexpr CommandCode kSetAuxDevice = 0x0A00;  // gas analyzer and token alike
inline constexpr CommandCode kGetBleAuxData = 0x0A01;
inline constexpr CommandCode kSetImmobilitySettings = 0x0A02;
inline constexpr CommandCode kGetImmobilitySettings = 0x0A03;
inline constexpr CommandCode kSetShockSettings = 0x0A04;
inline constexpr CommandCode kGetShockSettings = 0x0A05;
inline constexpr CommandCode kSetFfallSettings = 0x0A06;
inline constexpr CommandCode kGetFfallSettings = 0x0A07;
inline constexpr CommandCode kSetGnssAlwaysFlag = 0x0C00;
inline constexpr CommandCode kGetGnssAlwaysFlag = 0x0C01;
}  // namespace cmd

}  // namespace tarvo::wire
