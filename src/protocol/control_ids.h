// Names of the main window's value-holding controls. The numbers are the
// controls' ids, which the window and automation address them by; everything
// else about a control (key, caption, kind, limits, rows, filter) is in its
// one row of the control table (control_inventory.h).
#pragma once

#include <array>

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

// PPE tags, bracelet, BLE
inline constexpr ControlId kSizTag1 = 1501;
inline constexpr ControlId kSizTag2 = 1505;
inline constexpr ControlId kSizTag3 = 1509;
inline constexpr ControlId kSizTag4 = 1513;
inline constexpr ControlId kSizTag5 = 1517;
inline constexpr ControlId kSizTag6 = 1521;
inline constexpr ControlId kSizTag7 = 1525;
inline constexpr ControlId kSizTag8 = 1529;
// Tag n (0..7) of GetSizTag and SetSizTag.
inline constexpr std::array kSizTags{kSizTag1, kSizTag2, kSizTag3, kSizTag4,
                                     kSizTag5, kSizTag6, kSizTag7, kSizTag8};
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

// Diagnostic log flags, one checkbox per module switch. The XNB boxes were
// added after the others and carry the later ids.
inline constexpr ControlId kLogGsmLl = 2006;
inline constexpr ControlId kLogGsmLlRx = 2007;
inline constexpr ControlId kLogGsmLlTx = 2008;
inline constexpr ControlId kLogGsm = 2009;
inline constexpr ControlId kLogWifiLl = 2010;
inline constexpr ControlId kLogWifiLlRx = 2011;
inline constexpr ControlId kLogWifiLlTx = 2012;
inline constexpr ControlId kLogWifi = 2013;
inline constexpr ControlId kLogLbleLl = 2014;
inline constexpr ControlId kLogLbleLlRx = 2015;
inline constexpr ControlId kLogLbleLlTx = 2016;
inline constexpr ControlId kLogLble = 2017;
inline constexpr ControlId kLogGnssLl = 2018;
inline constexpr ControlId kLogGnssLlRx = 2019;
inline constexpr ControlId kLogGnssLlTx = 2020;
inline constexpr ControlId kLogGnss = 2021;
inline constexpr ControlId kLogBle = 2022;
inline constexpr ControlId kLogLora = 2023;
inline constexpr ControlId kLogSens = 2024;
inline constexpr ControlId kLogDisp = 2025;
inline constexpr ControlId kLogSaveInFile = 2026;
inline constexpr ControlId kLogXnbLl = 2029;
inline constexpr ControlId kLogXnbLlRx = 2030;
inline constexpr ControlId kLogXnbLlTx = 2031;
inline constexpr ControlId kLogXnb = 2032;

}  // namespace tarvo::protocol::ctl
