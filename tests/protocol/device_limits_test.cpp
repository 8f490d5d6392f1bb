// The simulated device keeps its own table of limits, written apart from the
// program's so that it stays an independent model. This holds the two tables
// against each other: a limit changed on one side and not the other fails
// here with the key that drifted.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/control_inventory.h"
#include "sim/device_limits.h"
#include "wire/mac_text.h"

namespace tarvo {
namespace {

using sim::LimitId;
using sim::LimitKind;

// Which controls each of the device's limits binds. `scale` turns the
// program's unit into the device's (seconds into milliseconds).
struct Binding {
  LimitId limit;
  std::vector<std::string_view> controls;
  std::int64_t scale = 1;
};

const std::vector<Binding>& Bindings() {
  static const std::vector<Binding> bindings{
      {.limit = LimitId::kVolume,
       .controls = {"voice.voice_volume", "voice.tone_volume", "voice.mic_gain"}},
      {.limit = LimitId::kDataPeriod, .controls = {"data.period_s"}},
      {.limit = LimitId::kMqttPort, .controls = {"mqtt.port"}},
      {.limit = LimitId::kLoraBand, .controls = {"lora.band"}},
      {.limit = LimitId::kBleScanTime, .controls = {"ble.scan_time_s"}},
      {.limit = LimitId::kLoraHopPeriod, .controls = {"lora.hop_period_s"}},
      {.limit = LimitId::kBraceletPeriod, .controls = {"ble.bracelet.period_min"}},
      {.limit = LimitId::kImmobilityStageMs,
       .controls = {"sensors.immobility.t1_s", "sensors.immobility.t2_s",
                    "sensors.immobility.t3_s"},
       .scale = 1000},
      {.limit = LimitId::kImmobilityFinalMs, .controls = {"sensors.immobility.t_s"}, .scale = 1000},
      {.limit = LimitId::kShockThreshold, .controls = {"sensors.shock.threshold"}},
      {.limit = LimitId::kFreeFallHeight, .controls = {"sensors.fall.height"}},
      {.limit = LimitId::kGasAnalyzerPeriod, .controls = {"external.gas_analyzer.period_min"}},
      {.limit = LimitId::kTokenOnOff, .controls = {"external.token.on_off"}},
      {.limit = LimitId::kLongText,
       .controls = {"data.apn", "mqtt.broker", "wifi.ssid", "wifi.password"}},
      {.limit = LimitId::kIndexedText,
       .controls = {"voice.button1_number", "voice.button2_number", "mqtt.topic_sub",
                    "mqtt.topic_pub"}},
      {.limit = LimitId::kMqttLogin, .controls = {"mqtt.username", "mqtt.password"}},
      {.limit = LimitId::kEui, .controls = {"lora.dev_eui", "lora.app_eui"}},
      {.limit = LimitId::kAppKey, .controls = {"lora.app_key"}},
      {.limit = LimitId::kBleNamespace, .controls = {"ble.namespace"}},
      // Version texts are shown, never typed: no control holds one.
      {.limit = LimitId::kVersionText, .controls = {}},
      {.limit = LimitId::kButtonSlots,
       .controls = {"voice.button1_number", "voice.button2_number"}},
      {.limit = LimitId::kVolumeSlots, .controls = {"voice.voice_volume", "voice.tone_volume"}},
      {.limit = LimitId::kTopicSlots, .controls = {"mqtt.topic_sub", "mqtt.topic_pub"}},
      {.limit = LimitId::kSizTagSlots,
       .controls = {"ble.siz_tags[0]", "ble.siz_tags[1]", "ble.siz_tags[2]", "ble.siz_tags[3]",
                    "ble.siz_tags[4]", "ble.siz_tags[5]", "ble.siz_tags[6]", "ble.siz_tags[7]"}},
  };
  return bindings;
}

// How many values a drop-down list offers.
std::int64_t ListValues(const protocol::ControlDefinition& c) {
  return static_cast<std::int64_t>(c.rows.size()) - c.value.firstRow;
}

void ExpectAgrees(const sim::DeviceLimit& limit, const Binding& binding,
                  const protocol::ControlDefinition& c) {
  SCOPED_TRACE(std::string(limit.key) + " / " + std::string(c.key));
  // Every bound control stands for a setting the device keeps.
  EXPECT_FALSE(c.setting.get.empty());
  switch (limit.kind) {
    case LimitKind::kNumber:
      if (c.kind == protocol::ControlKind::kList) {
        EXPECT_EQ(ListValues(c), limit.max - limit.min + 1);
      } else {
        ASSERT_TRUE(c.value.number);
        EXPECT_EQ(c.value.range.min * binding.scale, limit.min);
        EXPECT_EQ(c.value.range.max * binding.scale, limit.max);
      }
      break;
    case LimitKind::kChars:
      EXPECT_EQ(static_cast<std::int64_t>(c.value.maxChars), limit.max);
      EXPECT_EQ(static_cast<std::int64_t>(c.value.exactChars),
                limit.min == limit.max ? limit.max : 0);
      break;
    case LimitKind::kSlots: {
      // One control per index of the one Get they share, and none beyond.
      std::set<int> indices;
      for (const auto& other : protocol::ControlInventory()) {
        if (other.setting.get == c.setting.get) indices.insert(other.setting.index);
      }
      EXPECT_EQ(static_cast<std::int64_t>(indices.size()), limit.max);
      EXPECT_EQ(*indices.rbegin() + 1, limit.max);
      EXPECT_LT(c.setting.index, limit.max);
      break;
    }
  }
}

TEST(DeviceLimits, TheDeviceAndTheProgramHoldTheSameLimits) {
  for (const sim::DeviceLimit& limit : sim::kDeviceLimits) {
    const Binding* binding = nullptr;
    for (const Binding& b : Bindings()) {
      if (b.limit == limit.id) binding = &b;
    }
    ASSERT_NE(binding, nullptr) << "no controls bound to the device's limit " << limit.key;
    for (std::string_view key : binding->controls) {
      const auto* control = protocol::FindControlByKey(key);
      ASSERT_NE(control, nullptr) << "no control " << key << " for " << limit.key;
      ExpectAgrees(limit, *binding, *control);
    }
  }
}

TEST(DeviceLimits, EveryLimitOfTheProgramIsOneTheDeviceHolds) {
  std::set<std::string_view> bound;
  for (const Binding& b : Bindings()) bound.insert(b.controls.begin(), b.controls.end());
  for (const auto& c : protocol::ControlInventory()) {
    const bool limited = c.value.number || c.value.maxChars != 0;
    // MAC addresses are six bytes on the wire, whatever their text.
    const bool mac = c.value.exactChars == wire::kMacChars;
    if (limited && !mac) {
      EXPECT_TRUE(bound.contains(c.key)) << c.key << " binds no device limit";
    }
  }
}

TEST(DeviceLimits, LookedUpByKey) {
  for (const sim::DeviceLimit& limit : sim::kDeviceLimits) {
    EXPECT_EQ(sim::FindDeviceLimit(limit.key), &limit) << limit.key;
    EXPECT_EQ(&sim::Limit(limit.id), &limit) << limit.key;
  }
  EXPECT_EQ(sim::FindDeviceLimit("noSuchLimit"), nullptr);
}

}  // namespace
}  // namespace tarvo
