// Everything the simulated device remembers: the values a Get returns and a
// Set replaces. Plain data, copied freely; the device holds one instance.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sim/status.h"
#include "wire/mac_text.h"

namespace tarvo::sim {

using Mac = wire::MacBytes;

struct LoraHop {
  bool enabled = false;
  std::uint16_t periodSeconds = 0;  // 10 .. 180; kept while hopping is off
};

struct Bracelet {
  std::uint8_t type = 0;  // 5 is the only bracelet the device knows
  Mac mac{};
  std::uint8_t periodMinutes = 0;  // 0 .. 60
};

struct Immobility {
  bool enabled = false;
  bool horizontalOnly = false;
  std::uint32_t t1Ms = 0, t2Ms = 0, t3Ms = 0;  // each at most 7 200 000
  std::uint32_t tMs = 0;                       // at most 600 000
};

// Shock (threshold in g, 1 .. 15) and free fall (height in m, 1 .. 5).
struct MotionThreshold {
  bool enabled = false;
  std::uint8_t value = 1;  // kept while the event is off
};

// One paired BLE device as the device lists it. Type 0, 3, 4, 5: a gas
// analyzer model, value its read period in minutes; type 1: the token, value
// on/off. Value 0: paired but not in use.
struct AuxDevice {
  std::uint8_t type = 0;
  Mac mac{};
  std::uint8_t value = 0;

  bool operator==(const AuxDevice&) const = default;
};

struct DeviceState {
  // Wire values of the regular settings: regular[row][index], one entry per
  // index (one for a plain setting), in the order of SettingRows().
  std::vector<std::vector<Bytes>> regular;
  LoraHop loraHop;
  Bracelet bracelet;
  Immobility immobility;
  MotionThreshold shock;
  MotionThreshold freeFall;
  std::vector<AuxDevice> auxDevices;
  // Version texts by module byte: 0 SW, 1 GSM, 4 XNB, 5 WiFi, 6 LBLE, 7 GNSS.
  std::map<std::uint8_t, std::string> versions;

  // The stored wire value of a regular setting; nullptr for an unknown key or
  // an index out of range.
  Bytes* Value(std::string_view key, std::size_t index = 0);
  const Bytes* Value(std::string_view key, std::size_t index = 0) const;
};

// The modules GetVersion answers for, in the order the about box asks.
inline constexpr std::array<std::uint8_t, 6> kVersionModules{0, 1, 6, 7, 5, 4};

bool IsGasAnalyzerType(std::uint8_t type);
inline constexpr std::uint8_t kTokenType = 1;
inline constexpr std::uint8_t kBraceletType = 5;

}  // namespace tarvo::sim
