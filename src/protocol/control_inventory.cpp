#include "protocol/control_inventory.h"

#include <algorithm>
#include <cstdio>

#include "protocol/control_ids.h"
#include "protocol/setting_bounds.h"

namespace tarvo::protocol {
namespace {

using namespace style;
using ControlKind::kCheckbox;
using ControlKind::kEdit;
using ControlKind::kList;

ControlDefinition Box(ControlId id, std::string_view key, std::string_view caption) {
  return {.id = id, .key = key, .kind = kCheckbox, .caption = caption};
}

// Row 0 of every list is a single blank: no value chosen.
std::vector<std::string> ListRows(std::vector<std::string> rows) {
  rows.insert(rows.begin(), " ");
  return rows;
}

// Rows formed from a printf pattern, for `from` to `to` inclusive, either way.
std::vector<std::string> Numbered(const char* pattern, int from, int to) {
  std::vector<std::string> rows;
  const int step = from <= to ? 1 : -1;
  for (int v = from;; v += step) {
    char text[16];
    std::snprintf(text, sizeof text, pattern, v);
    rows.emplace_back(text);
    if (v == to) break;
  }
  return rows;
}

// Row r (1..256) stands for the threshold 128 - r dB.
std::vector<std::string> RssiRows() {
  auto rows = Numbered("%d dB", 127, 1);
  rows.emplace_back("0 dB");
  auto below = Numbered("-%d dB", 1, 128);
  rows.insert(rows.end(), below.begin(), below.end());
  return rows;
}

std::vector<ControlDefinition> SizTagEdits() {
  static constexpr std::string_view kKeys[] = {"ble.siz_tag_1", "ble.siz_tag_2", "ble.siz_tag_3",
                                               "ble.siz_tag_4", "ble.siz_tag_5", "ble.siz_tag_6",
                                               "ble.siz_tag_7", "ble.siz_tag_8"};
  std::vector<ControlDefinition> edits;
  for (std::size_t n = 0; n < ctl::kSizTags.size(); ++n) {
    edits.push_back({.id = ctl::kSizTags[n],
                     .key = kKeys[n],
                     .typingLimit = 12,
                     .style = kUpper,
                     .filter = filter::kHexDigits});
  }
  return edits;
}

std::vector<ControlDefinition> BuildInventory() {
  std::vector<ControlDefinition> c{
      Box(ctl::kMasterFlag, "general.master_flag", "мастер"),
      {.id = ctl::kGreenButtonNumber,
       .key = "button.green_number",
       .typingLimit = 25,
       .filter = filter::kPhoneChars},
      {.id = ctl::kRedButtonNumber,
       .key = "button.red_number",
       .typingLimit = 25,
       .filter = filter::kPhoneChars},
      {.id = ctl::kVoiceVolume,
       .key = "audio.voice_volume",
       .typingLimit = 3,
       .style = kDigits,
       .filter = filter::AtMost(bounds::kVolume)},
      {.id = ctl::kToneVolume,
       .key = "audio.tone_volume",
       .typingLimit = 3,
       .style = kDigits,
       .filter = filter::AtMost(bounds::kVolume)},
      {.id = ctl::kMicGain,
       .key = "audio.mic_gain",
       .typingLimit = 2,
       .style = kDigits,
       .filter = filter::AtMost(bounds::kVolume)},
      {.id = ctl::kImei, .key = "cellular.imei", .style = kReadOnly},
      {.id = ctl::kImsi, .key = "cellular.imsi", .style = kReadOnly},
      Box(ctl::kNoSignalVibro, "general.no_signal_vibro", "Нет сигнала (вибро)"),
      {.id = ctl::kDeviceId, .key = "server.device_id", .style = kDigits | kReadOnly},
      Box(ctl::kServerAckFlag, "server.ack_flag", "Ответ сервера"),
      {.id = ctl::kDataPeriod,
       .key = "server.data_period",
       .typingLimit = 3,
       .style = kDigits | kUpper,
       .filter = filter::AtMost(bounds::kDataPeriod)},
      {.id = ctl::kApn, .key = "cellular.apn", .typingLimit = 50, .style = kScroll},
      {.id = ctl::kMqttBroker, .key = "mqtt.broker", .typingLimit = 50, .style = kScroll},
      {.id = ctl::kMqttUsername, .key = "mqtt.username", .typingLimit = 19, .style = kScroll},
      {.id = ctl::kMqttPassword, .key = "mqtt.password", .typingLimit = 19, .style = kScroll},
      {.id = ctl::kMqttPort,
       .key = "mqtt.port",
       .typingLimit = 5,
       .style = kDigits,
       .filter = filter::AtMost(bounds::kMqttPort)},
      {.id = ctl::kMqttTopicSub, .key = "mqtt.topic_sub", .typingLimit = 30, .style = kScroll},
      {.id = ctl::kMqttTopicPub, .key = "mqtt.topic_pub", .typingLimit = 30, .style = kScroll},
      Box(ctl::kLoraEnableFlag, "lora.enable_flag", "Включено"),
      Box(ctl::kLoraServerAckFlag, "lora.server_ack_flag", "Подтверждение от сервера"),
      Box(ctl::kLoraHopFlag, "lora.hop_flag", "Ретрансляция пакетов"),
      {.id = ctl::kLoraHopPeriod,
       .key = "lora.hop_period",
       .typingLimit = 3,
       .style = kDigits | kUpper,
       .filter = filter::AtMost(bounds::kLoraHopPeriod)},
      {.id = ctl::kLoraDevEui,
       .key = "lora.dev_eui",
       .typingLimit = 16,
       .style = kUpper,
       .filter = filter::kHexDigits},
      {.id = ctl::kLoraAppEui,
       .key = "lora.app_eui",
       .typingLimit = 16,
       .style = kUpper,
       .filter = filter::kHexDigits},
      {.id = ctl::kLoraAppKey,
       .key = "lora.app_key",
       .typingLimit = 32,
       .style = kUpper,
       .filter = filter::kHexDigits},
      {.id = ctl::kLoraBand,
       .key = "lora.band",
       .kind = kList,
       .rows = ListRows({"EU863-870", "RU864-870"})},
      Box(ctl::kWifiEnableFlag, "wifi.enable_flag", "Включено"),
      {.id = ctl::kWifiSsid, .key = "wifi.ssid", .typingLimit = 60},
      {.id = ctl::kWifiPwd, .key = "wifi.password", .typingLimit = 60},
      Box(ctl::kXnbEnableFlag, "xnb.enable_flag", "Включено"),
      {.id = ctl::kXnbId, .key = "xnb.id", .style = kReadOnly},
      {.id = ctl::kSizRssi,
       .key = "ble.siz_rssi",
       .kind = kList,
       .rows = ListRows(RssiRows()),
       .initialSelection = 0},
      {.id = ctl::kBraceletMac,
       .key = "bracelet.mac",
       .typingLimit = 12,
       .style = kUpper,
       .filter = filter::kHexDigits},
      {.id = ctl::kBraceletType,
       .key = "bracelet.type",
       .kind = kList,
       .rows = ListRows({"---", "---", "---", "---", "Morrack Lintra"})},
      {.id = ctl::kBraceletPeriod,
       .key = "bracelet.period",
       .typingLimit = 2,
       .style = kDigits,
       .filter = filter::AtMost(bounds::kBraceletPeriod)},
      {.id = ctl::kBleNamespace,
       .key = "ble.namespace",
       .typingLimit = 20,
       .style = kUpper,
       .filter = filter::kHexDigits},
      {.id = ctl::kBleScanTime,
       .key = "ble.scan_time",
       .typingLimit = 1,
       .style = kDigits,
       .filter = filter::AtMost(bounds::kBleScanTime)},
      Box(ctl::kImmobilityEnable, "immobility.enable_flag", "Включено"),
      {.id = ctl::kImmobilityT1,
       .key = "immobility.t1",
       .typingLimit = 4,
       .style = kUpper,
       .filter = filter::AtMost(bounds::kImmobilityStage)},
      {.id = ctl::kImmobilityT2,
       .key = "immobility.t2",
       .typingLimit = 4,
       .style = kUpper,
       .filter = filter::AtMost(bounds::kImmobilityStage)},
      {.id = ctl::kImmobilityT3,
       .key = "immobility.t3",
       .typingLimit = 4,
       .style = kUpper,
       .filter = filter::AtMost(bounds::kImmobilityStage)},
      {.id = ctl::kImmobilityT,
       .key = "immobility.t",
       .typingLimit = 4,
       .style = kUpper,
       .filter = filter::AtMost(bounds::kImmobilityFinal)},
      Box(ctl::kImmobilityHorizontal, "immobility.horizontal_only",
          "Только в горизонтальном положении"),
      Box(ctl::kShockEnable, "shock.enable_flag", "Включено"),
      {.id = ctl::kShockThreshold,
       .key = "shock.threshold",
       .kind = kList,
       .rows = ListRows(Numbered("%dg", 1, 15)),
       .initialSelection = 0},
      Box(ctl::kFfallEnable, "ffall.enable_flag", "Включено"),
      {.id = ctl::kFfallHeight,
       .key = "ffall.height",
       .kind = kList,
       .rows = ListRows(Numbered("%dm", 1, 5)),
       .initialSelection = 0},
      {.id = ctl::kGasAnalyzerMac,
       .key = "gas_analyzer.mac",
       .typingLimit = 12,
       .style = kUpper,
       .filter = filter::kHexDigits},
      {.id = ctl::kGasAnalyzerType,
       .key = "gas_analyzer.type",
       .kind = kList,
       .rows = ListRows({"Honeywell (PGM2603 / BW Max XT2)", "Honeywell (BW Solo)", "Vuvir ()",
                         "Honeywell (BW Icon)"})},
      {.id = ctl::kGasAnalyzerPeriod,
       .key = "gas_analyzer.period",
       .typingLimit = 2,
       .style = kDigits,
       .filter = filter::AtMost(bounds::kGasAnalyzerPeriod)},
      {.id = ctl::kTokenMac,
       .key = "token.mac",
       .typingLimit = 12,
       .style = kUpper,
       .filter = filter::kHexDigits},
      {.id = ctl::kTokenType, .key = "token.type", .kind = kList, .rows = ListRows({"Token UWB"})},
      {.id = ctl::kTokenOnOff,
       .key = "token.on_off",
       .typingLimit = 1,
       .style = kDigits,
       .filter = filter::AtMost(bounds::kTokenOnOff)},
      Box(ctl::kGnssAlwaysFlag, "gnss.always_flag", "Всегда включено"),
      Box(ctl::kLogGsmLl, "log.gsm_ll", "GSM_LL"),
      Box(ctl::kLogGsmLlRx, "log.gsm_ll_rx", "GSM_LL rx"),
      Box(ctl::kLogGsmLlTx, "log.gsm_ll_tx", "GSM_LL tx"),
      Box(ctl::kLogGsm, "log.gsm", "GSM"),
      Box(ctl::kLogWifiLl, "log.wifi_ll", "WiFi_LL"),
      Box(ctl::kLogWifiLlRx, "log.wifi_ll_rx", "WiFi_LL rx"),
      Box(ctl::kLogWifiLlTx, "log.wifi_ll_tx", "WiFi_LL tx"),
      Box(ctl::kLogWifi, "log.wifi", "WiFi"),
      Box(ctl::kLogLbleLl, "log.lble_ll", "LBLE_LL"),
      Box(ctl::kLogLbleLlRx, "log.lble_ll_rx", "LBLE_LL rx"),
      Box(ctl::kLogLbleLlTx, "log.lble_ll_tx", "LBLE_LL tx"),
      Box(ctl::kLogLble, "log.lble", "LBLE"),
      Box(ctl::kLogGnssLl, "log.gnss_ll", "GNSS_LL"),
      Box(ctl::kLogGnssLlRx, "log.gnss_ll_rx", "GNSS_LL rx"),
      Box(ctl::kLogGnssLlTx, "log.gnss_ll_tx", "GNSS_LL tx"),
      Box(ctl::kLogGnss, "log.gnss", "GNSS"),
      Box(ctl::kLogBle, "log.ble", "BLE"),
      Box(ctl::kLogLora, "log.lora", "LORA"),
      Box(ctl::kLogSens, "log.sens", "SENS"),
      Box(ctl::kLogDisp, "log.disp", "DISP"),
      Box(ctl::kLogSaveInFile, "log.save_in_file", "Save in file"),
      Box(ctl::kLogXnbLl, "log.xnb_ll", "XNB_LL"),
      Box(ctl::kLogXnbLlRx, "log.xnb_ll_rx", "XNB_LL rx"),
      Box(ctl::kLogXnbLlTx, "log.xnb_ll_tx", "XNB_LL tx"),
      Box(ctl::kLogXnb, "log.xnb", "XNB"),
  };
  for (auto& edit : SizTagEdits()) c.push_back(std::move(edit));
  std::sort(c.begin(), c.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  return c;
}

}  // namespace

std::span<const ControlDefinition> ControlInventory() {
  static const std::vector<ControlDefinition> inventory = BuildInventory();
  return inventory;
}

const ControlDefinition* FindControl(ControlId id) {
  const auto all = ControlInventory();
  const auto it = std::lower_bound(
      all.begin(), all.end(), id, [](const ControlDefinition& c, ControlId v) { return c.id < v; });
  return it != all.end() && it->id == id ? &*it : nullptr;
}

const ControlDefinition* FindControlByKey(std::string_view key) {
  for (const auto& control : ControlInventory()) {
    if (control.key == key) return &control;
  }
  return nullptr;
}

}  // namespace tarvo::protocol
