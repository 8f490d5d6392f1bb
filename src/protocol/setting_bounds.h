// The ranges of the numbers a person types. Each is one fact used twice: the
// live input filter of the edit stops typing above the maximum, and the Get
// and Set operations check the value against the whole range.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/mac_text.h"

namespace tarvo::protocol {

struct Range {
  std::int64_t min = 0;
  std::int64_t max = 0;

  constexpr bool Holds(std::int64_t value) const { return value >= min && value <= max; }
};

namespace bounds {
inline constexpr Range kVolume{0, 5};            // voice, tone and microphone
inline constexpr Range kDataPeriod{10, 180};     // seconds
inline constexpr Range kLoraHopPeriod{10, 180};  // seconds
inline constexpr Range kMqttPort{0, 65535};
inline constexpr Range kBraceletPeriod{0, 60};     // minutes
inline constexpr Range kBleScanTime{0, 8};         // seconds
inline constexpr Range kImmobilityStage{0, 7200};  // T1, T2, T3 in seconds
inline constexpr Range kImmobilityFinal{0, 600};   // T in seconds
inline constexpr Range kGasAnalyzerPeriod{0, 60};  // minutes
inline constexpr Range kTokenOnOff{0, 1};
inline constexpr int kShockThresholdMax = 15;  // g, the threshold list's last row
inline constexpr int kFallHeightMax = 5;       // m, the height list's last row
}  // namespace bounds

// Texts, in characters: the most the device takes whole, or the only length
// it takes. A button number and a topic share their request with the index.
namespace chars {
inline constexpr std::size_t kLongText = 63;          // APN, broker, WiFi SSID and password
inline constexpr std::size_t kIndexedText = 30;       // button numbers, MQTT topics
inline constexpr std::size_t kMqttLogin = 31;         // MQTT user name and password
inline constexpr std::size_t kEui = 16;               // LoRa DevEUI and AppEUI, hex digits
inline constexpr std::size_t kAppKey = 32;            // LoRa AppKey, hex digits
inline constexpr std::size_t kBleNamespace = 20;      // hex digits
inline constexpr std::size_t kMac = wire::kMacChars;  // hex digits
}  // namespace chars

}  // namespace tarvo::protocol
