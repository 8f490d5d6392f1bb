// Ids of the main window's controls that the operations read and fill.
#pragma once

#include "protocol/form.h"

namespace tarvo::protocol::ctl {

// General, buttons, audio, cellular
inline constexpr ControlId kMasterFlag = 600;
inline constexpr ControlId kGreenButtonNumber = 1004;
inline constexpr ControlId kRedButtonNumber = 1005;
inline constexpr ControlId kVoiceVolume = 1012;
inline constexpr ControlId kToneVolume = 1013;
inline constexpr ControlId kMicGain = 1019;
inline constexpr ControlId kImei = 1023;
inline constexpr ControlId kImsi = 1026;
inline constexpr ControlId kNoSignalVibro = 1028;  // no command behind it
inline constexpr ControlId kApn = 1112;

// Server and MQTT
inline constexpr ControlId kDeviceId = 1101;
inline constexpr ControlId kServerAckFlag = 1103;
inline constexpr ControlId kDataPeriod = 1107;
inline constexpr ControlId kMqttBroker = 1117;
inline constexpr ControlId kMqttUsername = 1121;
inline constexpr ControlId kMqttPassword = 1125;
inline constexpr ControlId kMqttPort = 1129;
inline constexpr ControlId kMqttTopicSub = 1133;
inline constexpr ControlId kMqttTopicPub = 1137;

// LoRaWAN
inline constexpr ControlId kLoraEnableFlag = 1200;
inline constexpr ControlId kLoraServerAckFlag = 1203;
inline constexpr ControlId kLoraHopFlag = 1206;
inline constexpr ControlId kLoraHopPeriod = 1210;
inline constexpr ControlId kLoraDevEui = 1212;
inline constexpr ControlId kLoraAppEui = 1217;
inline constexpr ControlId kLoraAppKey = 1221;
inline constexpr ControlId kLoraBand = 1232;

// WiFi, XNB, GNSS
inline constexpr ControlId kWifiEnableFlag = 1300;
inline constexpr ControlId kWifiSsid = 1304;
inline constexpr ControlId kWifiPwd = 1308;
inline constexpr ControlId kXnbEnableFlag = 1400;
inline constexpr ControlId kXnbId = 1404;
inline constexpr ControlId kGnssAlwaysFlag = 1900;

// PPE tags, bracelet, BLE: the tag edits are kSizTag1 + 4 * n, n = 0..7.
inline constexpr ControlId kSizTag1 = 1501;
inline constexpr ControlId kSizRssi = 1533;
inline constexpr ControlId kBraceletMac = 1537;
inline constexpr ControlId kBraceletType = 1538;
inline constexpr ControlId kBraceletPeriod = 1542;
inline constexpr ControlId kBleNamespace = 1544;
inline constexpr ControlId kBleScanTime = 1548;

// Motion events
inline constexpr ControlId kImmobilityEnable = 1601;
inline constexpr ControlId kImmobilityT1 = 1603;
inline constexpr ControlId kImmobilityT2 = 1605;
inline constexpr ControlId kImmobilityT3 = 1607;
inline constexpr ControlId kImmobilityT = 1609;
inline constexpr ControlId kImmobilityHorizontal = 1612;
inline constexpr ControlId kShockEnable = 1614;
inline constexpr ControlId kShockThreshold = 1616;
inline constexpr ControlId kFfallEnable = 1620;
inline constexpr ControlId kFfallHeight = 1622;

// Auxiliary devices
inline constexpr ControlId kGasAnalyzerMac = 1703;
inline constexpr ControlId kGasAnalyzerType = 1705;
inline constexpr ControlId kGasAnalyzerPeriod = 1707;
inline constexpr ControlId kTokenMac = 1711;
inline constexpr ControlId kTokenType = 1713;
inline constexpr ControlId kTokenOnOff = 1715;

// Diagnostic log flags: 2006..2026 and 2029..2032 (25 checkboxes).

}  // namespace tarvo::protocol::ctl
