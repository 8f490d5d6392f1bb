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

SettingOperations Ops(std::string_view get, std::string_view set = {}, int index = 0) {
  return {.get = get, .set = set, .index = index};
}

ValueRule Number(Range range) {
  return {.number = true, .range = range};
}

ValueRule Text(std::size_t maxChars) {
  return {.maxChars = maxChars};
}

ValueRule Exactly(std::size_t chars) {
  return {.maxChars = chars, .exactChars = chars};
}

// Texts that the device takes whole, in characters. A button number and a
// topic share their request with the index byte.
constexpr std::size_t kLongText = 63;
constexpr std::size_t kIndexedText = 30;
constexpr std::size_t kMqttLogin = 31;
constexpr std::size_t kEuiChars = 16;
constexpr std::size_t kAppKeyChars = 32;
constexpr std::size_t kNamespaceChars = 20;
constexpr std::size_t kMacChars = 12;

ControlDefinition Box(ControlId id, std::string_view key, std::string_view caption,
                      SettingOperations setting) {
  return {.id = id, .key = key, .kind = kCheckbox, .caption = caption, .setting = setting};
}

ControlDefinition LogBox(ControlId id, std::string_view key, std::string_view caption) {
  return Box(id, key, caption, Ops("GetLogFlags", "SetLogFlags"));
}

ControlDefinition MacEdit(ControlId id, std::string_view key, SettingOperations setting) {
  return {.id = id,
          .key = key,
          .typingLimit = 12,
          .style = kUpper,
          .filter = filter::kHexDigits,
          .setting = setting,
          .value = Exactly(kMacChars)};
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
  static constexpr std::string_view kKeys[] = {
      "ble.siz_tags[0]", "ble.siz_tags[1]", "ble.siz_tags[2]", "ble.siz_tags[3]",
      "ble.siz_tags[4]", "ble.siz_tags[5]", "ble.siz_tags[6]", "ble.siz_tags[7]"};
  std::vector<ControlDefinition> edits;
  for (std::size_t n = 0; n < ctl::kSizTags.size(); ++n) {
    edits.push_back(
        MacEdit(ctl::kSizTags[n], kKeys[n], Ops("GetSizTag", "SetSizTag", static_cast<int>(n))));
  }
  return edits;
}

std::vector<ControlDefinition> BuildInventory() {
  std::vector<ControlDefinition> c{
      Box(ctl::kMasterFlag, "general.master", "мастер", Ops("GetMasterFlag", "SetMasterFlag")),
      {.id = ctl::kGreenButtonNumber,
       .key = "voice.button1_number",
       .typingLimit = 25,
       .filter = filter::kPhoneChars,
       .setting = Ops("GetButtonNumber", "SetButtonNumber", 0),
       .value = Text(kIndexedText)},
      {.id = ctl::kRedButtonNumber,
       .key = "voice.button2_number",
       .typingLimit = 25,
       .filter = filter::kPhoneChars,
       .setting = Ops("GetButtonNumber", "SetButtonNumber", 1),
       .value = Text(kIndexedText)},
      {.id = ctl::kVoiceVolume,
       .key = "voice.voice_volume",
       .typingLimit = 3,
       .style = kDigits,
       .filter = filter::AtMost(bounds::kVolume),
       .setting = Ops("GetVolume", "SetVolume", 0),
       .value = Number(bounds::kVolume)},
      {.id = ctl::kToneVolume,
       .key = "voice.tone_volume",
       .typingLimit = 3,
       .style = kDigits,
       .filter = filter::AtMost(bounds::kVolume),
       .setting = Ops("GetVolume", "SetVolume", 1),
       .value = Number(bounds::kVolume)},
      {.id = ctl::kMicGain,
       .key = "voice.mic_gain",
       .typingLimit = 2,
       .style = kDigits,
       .filter = filter::AtMost(bounds::kVolume),
       .setting = Ops("GetMicGain", "SetMicGain"),
       .value = Number(bounds::kVolume)},
      {.id = ctl::kImei, .key = "voice.imei", .style = kReadOnly, .setting = Ops("GetImei")},
      {.id = ctl::kImsi, .key = "voice.imsi", .style = kReadOnly, .setting = Ops("GetImsi")},
      // No command stands behind this box.
      {.id = ctl::kNoSignalVibro,
       .key = "voice.no_signal_vibro",
       .kind = kCheckbox,
       .caption = "Нет сигнала (вибро)"},
      {.id = ctl::kDeviceId,
       .key = "data.device_id",
       .style = kDigits | kReadOnly,
       .setting = Ops("GetDeviceId")},
      Box(ctl::kServerAckFlag, "data.server_ack", "Ответ сервера",
          Ops("GetServerAckFlag", "SetServerAckFlag")),
      {.id = ctl::kDataPeriod,
       .key = "data.period_s",
       .typingLimit = 3,
       .style = kDigits | kUpper,
       .filter = filter::AtMost(bounds::kDataPeriod),
       .setting = Ops("GetDataPeriod", "SetDataPeriod"),
       .value = Number(bounds::kDataPeriod)},
      {.id = ctl::kApn,
       .key = "data.apn",
       .typingLimit = 50,
       .style = kScroll,
       .setting = Ops("GetApn", "SetApn"),
       .value = Text(kLongText)},
      {.id = ctl::kMqttBroker,
       .key = "mqtt.broker",
       .typingLimit = 50,
       .style = kScroll,
       .setting = Ops("GetMqttBroker", "SetMqttBroker"),
       .value = Text(kLongText)},
      {.id = ctl::kMqttUsername,
       .key = "mqtt.username",
       .typingLimit = 19,
       .style = kScroll,
       .setting = Ops("GetMqttUsername", "SetMqttUsername"),
       .value = Text(kMqttLogin)},
      {.id = ctl::kMqttPassword,
       .key = "mqtt.password",
       .typingLimit = 19,
       .style = kScroll,
       .setting = Ops("GetMqttPassword", "SetMqttPassword"),
       .value = Text(kMqttLogin)},
      {.id = ctl::kMqttPort,
       .key = "mqtt.port",
       .typingLimit = 5,
       .style = kDigits,
       .filter = filter::AtMost(bounds::kMqttPort),
       .setting = Ops("GetMqttPort", "SetMqttPort"),
       .value = Number(bounds::kMqttPort)},
      {.id = ctl::kMqttTopicSub,
       .key = "mqtt.topic_sub",
       .typingLimit = 30,
       .style = kScroll,
       .setting = Ops("GetMqttTopic", "SetMqttTopic", 0),
       .value = Text(kIndexedText)},
      {.id = ctl::kMqttTopicPub,
       .key = "mqtt.topic_pub",
       .typingLimit = 30,
       .style = kScroll,
       .setting = Ops("GetMqttTopic", "SetMqttTopic", 1),
       .value = Text(kIndexedText)},
      Box(ctl::kLoraEnableFlag, "lora.enabled", "Включено",
          Ops("GetLoraEnableFlag", "SetLoraEnableFlag")),
      Box(ctl::kLoraServerAckFlag, "lora.server_ack", "Подтверждение от сервера",
          Ops("GetLoraServerAckFlag", "SetLoraServerAckFlag")),
      Box(ctl::kLoraHopFlag, "lora.hop", "Ретрансляция пакетов",
          Ops("GetLoraHopData", "SetLoraHopData")),
      {.id = ctl::kLoraHopPeriod,
       .key = "lora.hop_period_s",
       .typingLimit = 3,
       .style = kDigits | kUpper,
       .filter = filter::AtMost(bounds::kLoraHopPeriod),
       .setting = Ops("GetLoraHopData", "SetLoraHopData"),
       .value = Number(bounds::kLoraHopPeriod)},
      {.id = ctl::kLoraDevEui,
       .key = "lora.dev_eui",
       .typingLimit = 16,
       .style = kUpper,
       .filter = filter::kHexDigits,
       .setting = Ops("GetLoraDevEui", "SetLoraDevEui"),
       .value = Exactly(kEuiChars)},
      {.id = ctl::kLoraAppEui,
       .key = "lora.app_eui",
       .typingLimit = 16,
       .style = kUpper,
       .filter = filter::kHexDigits,
       .setting = Ops("GetLoraAppEui", "SetLoraAppEui"),
       .value = Exactly(kEuiChars)},
      {.id = ctl::kLoraAppKey,
       .key = "lora.app_key",
       .typingLimit = 32,
       .style = kUpper,
       .filter = filter::kHexDigits,
       .setting = Ops("GetLoraAppKey", "SetLoraAppKey"),
       .value = Exactly(kAppKeyChars)},
      {.id = ctl::kLoraBand,
       .key = "lora.band",
       .kind = kList,
       .rows = ListRows({"EU863-870", "RU864-870"}),
       .setting = Ops("GetLoraBand", "SetLoraBand")},
      Box(ctl::kWifiEnableFlag, "wifi.enabled", "Включено",
          Ops("GetWifiEnableFlag", "SetWifiEnableFlag")),
      {.id = ctl::kWifiSsid,
       .key = "wifi.ssid",
       .typingLimit = 60,
       .setting = Ops("GetWifiSsid", "SetWifiSsid"),
       .value = Text(kLongText)},
      {.id = ctl::kWifiPwd,
       .key = "wifi.password",
       .typingLimit = 60,
       .setting = Ops("GetWifiPwd", "SetWifiPwd"),
       .value = Text(kLongText)},
      Box(ctl::kXnbEnableFlag, "xnb.enabled", "Включено",
          Ops("GetXnbEnableFlag", "SetXnbEnableFlag")),
      {.id = ctl::kXnbId, .key = "xnb.id", .style = kReadOnly, .setting = Ops("GetXnbId")},
      {.id = ctl::kSizRssi,
       .key = "ble.siz_rssi",
       .kind = kList,
       .rows = ListRows(RssiRows()),
       .initialSelection = 0,
       .setting = Ops("GetSizRssi", "SetSizRssi")},
      MacEdit(ctl::kBraceletMac, "ble.bracelet.mac", Ops("GetBracelet", "SetBracelet")),
      // The device pairs with one bracelet type only, the last row.
      {.id = ctl::kBraceletType,
       .key = "ble.bracelet.type",
       .kind = kList,
       .rows = ListRows({"---", "---", "---", "---", "Morrack Lintra"}),
       .setting = Ops("GetBracelet", "SetBracelet"),
       .value = {.firstRow = 5}},
      {.id = ctl::kBraceletPeriod,
       .key = "ble.bracelet.period_min",
       .typingLimit = 2,
       .style = kDigits,
       .filter = filter::AtMost(bounds::kBraceletPeriod),
       .setting = Ops("GetBracelet", "SetBracelet"),
       .value = Number(bounds::kBraceletPeriod)},
      {.id = ctl::kBleNamespace,
       .key = "ble.namespace",
       .typingLimit = 20,
       .style = kUpper,
       .filter = filter::kHexDigits,
       .setting = Ops("GetBleNamespace", "SetBleNamespace"),
       .value = Exactly(kNamespaceChars)},
      {.id = ctl::kBleScanTime,
       .key = "ble.scan_time_s",
       .typingLimit = 1,
       .style = kDigits,
       .filter = filter::AtMost(bounds::kBleScanTime),
       .setting = Ops("GetBlePeriod", "SetBleScanTime"),
       .value = Number(bounds::kBleScanTime)},
      Box(ctl::kImmobilityEnable, "sensors.immobility.enabled", "Включено",
          Ops("GetImmobilitySettings", "SetImmobilitySettings")),
      {.id = ctl::kImmobilityT1,
       .key = "sensors.immobility.t1_s",
       .typingLimit = 4,
       .style = kUpper,
       .filter = filter::AtMost(bounds::kImmobilityStage),
       .setting = Ops("GetImmobilitySettings", "SetImmobilitySettings"),
       .value = Number(bounds::kImmobilityStage)},
      {.id = ctl::kImmobilityT2,
       .key = "sensors.immobility.t2_s",
       .typingLimit = 4,
       .style = kUpper,
       .filter = filter::AtMost(bounds::kImmobilityStage),
       .setting = Ops("GetImmobilitySettings", "SetImmobilitySettings"),
       .value = Number(bounds::kImmobilityStage)},
      {.id = ctl::kImmobilityT3,
       .key = "sensors.immobility.t3_s",
       .typingLimit = 4,
       .style = kUpper,
       .filter = filter::AtMost(bounds::kImmobilityStage),
       .setting = Ops("GetImmobilitySettings", "SetImmobilitySettings"),
       .value = Number(bounds::kImmobilityStage)},
      {.id = ctl::kImmobilityT,
       .key = "sensors.immobility.t_s",
       .typingLimit = 4,
       .style = kUpper,
       .filter = filter::AtMost(bounds::kImmobilityFinal),
       .setting = Ops("GetImmobilitySettings", "SetImmobilitySettings"),
       .value = Number(bounds::kImmobilityFinal)},
      Box(ctl::kImmobilityHorizontal, "sensors.immobility.horizontal_only",
          "Только в горизонтальном положении",
          Ops("GetImmobilitySettings", "SetImmobilitySettings")),
      Box(ctl::kShockEnable, "sensors.shock.enabled", "Включено",
          Ops("GetShockSettings", "SetShockSettings")),
      {.id = ctl::kShockThreshold,
       .key = "sensors.shock.threshold",
       .kind = kList,
       .rows = ListRows(Numbered("%dg", 1, 15)),
       .initialSelection = 0,
       .setting = Ops("GetShockSettings", "SetShockSettings")},
      Box(ctl::kFfallEnable, "sensors.fall.enabled", "Включено",
          Ops("GetFfallSettings", "SetFfallSettings")),
      {.id = ctl::kFfallHeight,
       .key = "sensors.fall.height",
       .kind = kList,
       .rows = ListRows(Numbered("%dm", 1, 5)),
       .initialSelection = 0,
       .setting = Ops("GetFfallSettings", "SetFfallSettings")},
      MacEdit(ctl::kGasAnalyzerMac, "external.gas_analyzer.mac",
              Ops("GetBleAuxData", "SetGasAnalyzerData")),
      {.id = ctl::kGasAnalyzerType,
       .key = "external.gas_analyzer.type",
       .kind = kList,
       .rows = ListRows({"Honeywell (PGM2603 / BW Max XT2)", "Honeywell (BW Solo)", "Vuvir ()",
                         "Honeywell (BW Icon)"}),
       .setting = Ops("GetBleAuxData", "SetGasAnalyzerData")},
      {.id = ctl::kGasAnalyzerPeriod,
       .key = "external.gas_analyzer.period_min",
       .typingLimit = 2,
       .style = kDigits,
       .filter = filter::AtMost(bounds::kGasAnalyzerPeriod),
       .setting = Ops("GetBleAuxData", "SetGasAnalyzerData"),
       .value = Number(bounds::kGasAnalyzerPeriod)},
      MacEdit(ctl::kTokenMac, "external.token.mac", Ops("GetBleAuxData", "SetTokenData")),
      {.id = ctl::kTokenType,
       .key = "external.token.type",
       .kind = kList,
       .rows = ListRows({"Token UWB"}),
       .setting = Ops("GetBleAuxData", "SetTokenData")},
      {.id = ctl::kTokenOnOff,
       .key = "external.token.on_off",
       .typingLimit = 1,
       .style = kDigits,
       .filter = filter::AtMost(bounds::kTokenOnOff),
       .setting = Ops("GetBleAuxData", "SetTokenData"),
       .value = Number(bounds::kTokenOnOff)},
      Box(ctl::kGnssAlwaysFlag, "gnss.always_on", "Всегда включено",
          Ops("GetGnssAlwaysFlag", "SetGnssAlwaysFlag")),
      LogBox(ctl::kLogGsmLl, "logs.gsm_ll", "GSM_LL"),
      LogBox(ctl::kLogGsmLlRx, "logs.gsm_ll_rx", "GSM_LL rx"),
      LogBox(ctl::kLogGsmLlTx, "logs.gsm_ll_tx", "GSM_LL tx"),
      LogBox(ctl::kLogGsm, "logs.gsm", "GSM"),
      LogBox(ctl::kLogWifiLl, "logs.wifi_ll", "WiFi_LL"),
      LogBox(ctl::kLogWifiLlRx, "logs.wifi_ll_rx", "WiFi_LL rx"),
      LogBox(ctl::kLogWifiLlTx, "logs.wifi_ll_tx", "WiFi_LL tx"),
      LogBox(ctl::kLogWifi, "logs.wifi", "WiFi"),
      LogBox(ctl::kLogLbleLl, "logs.lble_ll", "LBLE_LL"),
      LogBox(ctl::kLogLbleLlRx, "logs.lble_ll_rx", "LBLE_LL rx"),
      LogBox(ctl::kLogLbleLlTx, "logs.lble_ll_tx", "LBLE_LL tx"),
      LogBox(ctl::kLogLble, "logs.lble", "LBLE"),
      LogBox(ctl::kLogGnssLl, "logs.gnss_ll", "GNSS_LL"),
      LogBox(ctl::kLogGnssLlRx, "logs.gnss_ll_rx", "GNSS_LL rx"),
      LogBox(ctl::kLogGnssLlTx, "logs.gnss_ll_tx", "GNSS_LL tx"),
      LogBox(ctl::kLogGnss, "logs.gnss", "GNSS"),
      LogBox(ctl::kLogBle, "logs.ble", "BLE"),
      LogBox(ctl::kLogLora, "logs.lora", "LORA"),
      LogBox(ctl::kLogSens, "logs.sens", "SENS"),
      LogBox(ctl::kLogDisp, "logs.disp", "DISP"),
      LogBox(ctl::kLogSaveInFile, "logs.save_in_file", "Save in file"),
      LogBox(ctl::kLogXnbLl, "logs.xnb_ll", "XNB_LL"),
      LogBox(ctl::kLogXnbLlRx, "logs.xnb_ll_rx", "XNB_LL rx"),
      LogBox(ctl::kLogXnbLlTx, "logs.xnb_ll_tx", "XNB_LL tx"),
      LogBox(ctl::kLogXnb, "logs.xnb", "XNB"),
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
