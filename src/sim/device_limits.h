// Every limit the simulated device holds a value to, in one table: number
// ranges, text lengths and the sizes of its lists. The simulator checks
// requests and state files against these rows and nothing else, so that a
// change to what the device takes is made here once. The keys are the
// device's own names (those of the state file), not the program's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tarvo::sim {

enum class LimitKind {
  kNumber,  // a number within [min, max]
  kChars,   // a text of min to max characters (min == max: exactly that many)
  kSlots,   // a list addressed by an index byte 0 .. max-1 (min == max)
};

enum class LimitId : std::uint8_t {
  kVolume,
  kDataPeriod,
  kMqttPort,
  kLoraBand,
  kBleScanTime,
  kLoraHopPeriod,
  kBraceletPeriod,
  kImmobilityStageMs,
  kImmobilityFinalMs,
  kShockThreshold,
  kFreeFallHeight,
  kGasAnalyzerPeriod,
  kTokenOnOff,
  kLongText,
  kIndexedText,
  kMqttLogin,
  kEui,
  kAppKey,
  kBleNamespace,
  kVersionText,
  kButtonSlots,
  kVolumeSlots,
  kTopicSlots,
  kSizTagSlots,
};

struct DeviceLimit {
  LimitId id{};
  std::string_view key{};
  LimitKind kind = LimitKind::kNumber;
  std::int64_t min = 0;
  std::int64_t max = 0;

  constexpr bool Holds(std::int64_t value) const { return value >= min && value <= max; }
};

// In LimitId order.
inline constexpr std::array kDeviceLimits{
    DeviceLimit{LimitId::kVolume, "volume", LimitKind::kNumber, 0, 5},
    DeviceLimit{LimitId::kDataPeriod, "dataPeriod", LimitKind::kNumber, 10, 180},
    DeviceLimit{LimitId::kMqttPort, "mqttPort", LimitKind::kNumber, 0, 65535},
    DeviceLimit{LimitId::kLoraBand, "loraBand", LimitKind::kNumber, 0, 1},
    DeviceLimit{LimitId::kBleScanTime, "bleScanTime", LimitKind::kNumber, 0, 8},
    DeviceLimit{LimitId::kLoraHopPeriod, "loraHop.periodSeconds", LimitKind::kNumber, 10, 180},
    DeviceLimit{LimitId::kBraceletPeriod, "bracelet.periodMinutes", LimitKind::kNumber, 0, 60},
    DeviceLimit{LimitId::kImmobilityStageMs, "immobility.stageMs", LimitKind::kNumber, 0, 7200000},
    DeviceLimit{LimitId::kImmobilityFinalMs, "immobility.tMs", LimitKind::kNumber, 0, 600000},
    DeviceLimit{LimitId::kShockThreshold, "shock.thresholdG", LimitKind::kNumber, 1, 15},
    DeviceLimit{LimitId::kFreeFallHeight, "freeFall.heightM", LimitKind::kNumber, 1, 5},
    DeviceLimit{LimitId::kGasAnalyzerPeriod, "auxDevices.gasPeriodMinutes", LimitKind::kNumber, 0,
                60},
    DeviceLimit{LimitId::kTokenOnOff, "auxDevices.tokenOnOff", LimitKind::kNumber, 0, 1},
    // The longest text a request can carry.
    DeviceLimit{LimitId::kLongText, "longText", LimitKind::kChars, 0, 63},
    // Button numbers and topics share their request with the index byte.
    DeviceLimit{LimitId::kIndexedText, "indexedText", LimitKind::kChars, 0, 30},
    DeviceLimit{LimitId::kMqttLogin, "mqttLogin", LimitKind::kChars, 0, 31},
    DeviceLimit{LimitId::kEui, "eui", LimitKind::kChars, 16, 16},
    DeviceLimit{LimitId::kAppKey, "loraAppKey", LimitKind::kChars, 32, 32},
    DeviceLimit{LimitId::kBleNamespace, "bleNamespace", LimitKind::kChars, 20, 20},
    // Module byte, status and text must fit a reply; the about box shows at
    // most 59 characters after its label.
    DeviceLimit{LimitId::kVersionText, "versionText", LimitKind::kChars, 0, 59},
    DeviceLimit{LimitId::kButtonSlots, "buttonNumbers", LimitKind::kSlots, 2, 2},
    DeviceLimit{LimitId::kVolumeSlots, "volumes", LimitKind::kSlots, 2, 2},
    DeviceLimit{LimitId::kTopicSlots, "mqttTopics", LimitKind::kSlots, 2, 2},
    DeviceLimit{LimitId::kSizTagSlots, "sizTags", LimitKind::kSlots, 8, 8},
};

constexpr const DeviceLimit& Limit(LimitId id) {
  return kDeviceLimits[static_cast<std::size_t>(id)];
}

// The row named `key`; nullptr when none is.
const DeviceLimit* FindDeviceLimit(std::string_view key);

}  // namespace tarvo::sim
