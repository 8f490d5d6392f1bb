// The settings, one row each, in the order of the bulk read. A row is all
// there is to say about a setting: its commands, shape, limits and controls.
// Adding a regular setting is adding its row here (and the simulator's own).
#include <algorithm>
#include <cstdio>

#include "protocol/aux_devices.h"
#include "protocol/ble_settings.h"
#include "protocol/control_ids.h"
#include "protocol/log_flags.h"
#include "protocol/lora_settings.h"
#include "protocol/motion_settings.h"
#include "protocol/setting_row.h"

namespace tarvo::protocol {
namespace {

using namespace style;
using ControlKind::kCheckbox;
using ControlKind::kList;

// Marks the value as a number held to the whole range; EngineValueRule uses it so a profile is
// checked before anything is sent.
ValueRule Number(Range range) {
  return {.number = true, .range = range};
}

// The exact count is also the most the text may hold; Exactly(16) fits a LoRa EUI.
ValueRule Exactly(std::size_t chars) {
  return {.maxChars = chars, .exactChars = chars};
}

// A checkbox and its caption; Complete gives flag rows an empty value rule, since a checkbox has
// nothing to check.
ControlDefinition Box(ControlId id, std::string_view key, std::string_view caption) {
  return {.id = id, .key = key, .kind = kCheckbox, .caption = caption};
}

// A MAC edit is typed as upper-case hex digits up to kMac and must hold exactly that many. MAC
// edits sit on own-shape rows, so Complete keeps this value rule and only adds the hex charset.
ControlDefinition MacEdit(ControlId id, std::string_view key) {
  return {.id = id,
          .key = key,
          .typingLimit = static_cast<int>(chars::kMac),
          .style = kUpper,
          .filter = filter::kHexDigits,
          .value = Exactly(chars::kMac)};
}

// An edit for a number typed in whole units, up to the top of its range.
ControlDefinition NumberEdit(ControlId id, std::string_view key, int typingLimit, unsigned style,
                             Range range) {
  // The typing filter stops input above range.max, while the value rule checks the whole range.
  // For the data period 10..180, typing 5 passes the filter but fails the rule.
  return {.id = id,
          .key = key,
          .typingLimit = typingLimit,
          .style = style,
          .filter = filter::AtMost(range),
          .value = Number(range)};
}

// The typing limit is what the window lets one type, apart from the row's read limit: 50 against
// 63 for the APN. The value rule comes from the row, set by Complete.
ControlDefinition TextEdit(ControlId id, std::string_view key, int typingLimit,
                           unsigned style = 0) {
  return {.id = id, .key = key, .typingLimit = typingLimit, .style = style};
}

// No value rule here: for an engine row Complete adds the exact length, and the hex filter brings
// the hex charset.
ControlDefinition HexEdit(ControlId id, std::string_view key, std::size_t chars) {
  return {.id = id,
          .key = key,
          .typingLimit = static_cast<int>(chars),
          .style = kUpper,
          .filter = filter::kHexDigits};
}

// A control for a value that is only shown; the read-only style applies unless the caller passes
// another.
ControlDefinition Shown(ControlId id, std::string_view key, unsigned style = kReadOnly) {
  return {.id = id, .key = key, .style = style};
}

// Row 0 of every list is a single blank: no value chosen.
std::vector<std::string> ListRows(std::vector<std::string> rows) {
  // Two choices become rows 0..2, so a choice's list row is its position plus one.
  rows.insert(rows.begin(), " ");
  return rows;
}

// Rows formed from a printf pattern, for `from` to `to` inclusive, either way.
std::vector<std::string> Numbered(const char* pattern, int from, int to) {
  std::vector<std::string> rows;
  // Counts up when from <= to and down otherwise; Numbered("%dg", 1, 3) gives "1g", "2g", "3g".
  const int step = from <= to ? 1 : -1;
  for (int v = from;; v += step) {
    char text[16];
    // snprintf cuts any longer row to 15 characters and always ends it.
    std::snprintf(text, sizeof text, pattern, v);
    rows.emplace_back(text);
    // The test comes after the row is added, so both ends are included and from == to gives one
    // row.
    if (v == to) break;
  }
  return rows;
}

// Row r (1..256) stands for the threshold 128 - r dB.
std::vector<std::string> RssiRows() {
  // The rows run 127 dB down to 1 dB, then 0 dB, then -1 dB to -128 dB, 256 in all. After
  // ListRows, row 1 is 127 dB (128 - 1), row 128 is 0 dB and row 256 is -128 dB.
  auto rows = Numbered("%d dB", 127, 1);
  rows.emplace_back("0 dB");
  auto below = Numbered("-%d dB", 1, 128);
  rows.insert(rows.end(), below.begin(), below.end());
  return rows;
}

std::vector<ControlDefinition> SizTagEdits() {
  // The keys match ctl::kSizTags by position, so the loop below can use at most these eight.
  static constexpr std::string_view kKeys[] = {
      "ble.siz_tags[0]", "ble.siz_tags[1]", "ble.siz_tags[2]", "ble.siz_tags[3]",
      "ble.siz_tags[4]", "ble.siz_tags[5]", "ble.siz_tags[6]", "ble.siz_tags[7]"};
  std::vector<ControlDefinition> edits;
  // One MAC edit per tag, in index order; the tag row is indexed, so a control's position is its
  // index.
  for (std::size_t n = 0; n < ctl::kSizTags.size(); ++n) {
    edits.push_back(MacEdit(ctl::kSizTags[n], kKeys[n]));
  }
  return edits;
}

// 25 checkboxes for the LogFlags row. As an own-shape row it is not indexed, so Complete binds
// each box to index 0 and to the row's Get and Set names.
std::vector<ControlDefinition> LogBoxes() {
  return {
      Box(ctl::kLogGsmLl, "logs.gsm_ll", "GSM_LL"),
      Box(ctl::kLogGsmLlRx, "logs.gsm_ll_rx", "GSM_LL rx"),
      Box(ctl::kLogGsmLlTx, "logs.gsm_ll_tx", "GSM_LL tx"),
      Box(ctl::kLogGsm, "logs.gsm", "GSM"),
      Box(ctl::kLogWifiLl, "logs.wifi_ll", "WiFi_LL"),
      Box(ctl::kLogWifiLlRx, "logs.wifi_ll_rx", "WiFi_LL rx"),
      Box(ctl::kLogWifiLlTx, "logs.wifi_ll_tx", "WiFi_LL tx"),
      Box(ctl::kLogWifi, "logs.wifi", "WiFi"),
      Box(ctl::kLogLbleLl, "logs.lble_ll", "LBLE_LL"),
      Box(ctl::kLogLbleLlRx, "logs.lble_ll_rx", "LBLE_LL rx"),
      Box(ctl::kLogLbleLlTx, "logs.lble_ll_tx", "LBLE_LL tx"),
      Box(ctl::kLogLble, "logs.lble", "LBLE"),
      Box(ctl::kLogGnssLl, "logs.gnss_ll", "GNSS_LL"),
      Box(ctl::kLogGnssLlRx, "logs.gnss_ll_rx", "GNSS_LL rx"),
      Box(ctl::kLogGnssLlTx, "logs.gnss_ll_tx", "GNSS_LL tx"),
      Box(ctl::kLogGnss, "logs.gnss", "GNSS"),
      Box(ctl::kLogBle, "logs.ble", "BLE"),
      Box(ctl::kLogLora, "logs.lora", "LORA"),
      Box(ctl::kLogSens, "logs.sens", "SENS"),
      Box(ctl::kLogDisp, "logs.disp", "DISP"),
      Box(ctl::kLogSaveInFile, "logs.save_in_file", "Save in file"),
      Box(ctl::kLogXnbLl, "logs.xnb_ll", "XNB_LL"),
      Box(ctl::kLogXnbLlRx, "logs.xnb_ll_rx", "XNB_LL rx"),
      Box(ctl::kLogXnbLlTx, "logs.xnb_ll_tx", "XNB_LL tx"),
      Box(ctl::kLogXnb, "logs.xnb", "XNB"),
  };
}

// The rows in bulk-read order. A row gives its stem, codes, shape, words, limits and controls.
// Complete later derives names, targets and the engine's value rules, so none of those are written
// here. An indexed row lists its words and controls in the same order, since Complete pairs
// words[i] with controls[i]. On the button row, index 0 is the green button and 1 the red.
std::vector<SettingRow> Rows() {
  // Text limits, traced. The button and topic rows read 30 + 1 = 31 characters and refuse 31, so
  // 30 at most go out. The EUI rows read 16 + 3 = 19 characters and need exactly 16. An edit of 17
  // to 19 logs wrong data length, and a longer one is cut to 19 and refused the same way. Numbers
  // read 7 characters and go out in valueBytes bytes: 1 for volumes, mic gain and scan time, 2 for
  // data period and MQTT port.
  return {
      // General, buttons, audio, cellular
      {.stem = "MasterFlag",
       .getCode = cmd::kGetMasterFlag,
       .setCode = cmd::kSetMasterFlag,
       .shape = Shape::kFlag,
       .words = {"Master flag"},
       .controls = {Box(ctl::kMasterFlag, "general.master",
                        TARVO_TRANSLATE_NOOP("Controls", "мастер"))}},
      {.stem = "ButtonNumber",
       .getCode = cmd::kGetButtonNumber,
       .setCode = cmd::kSetButtonNumber,
       .shape = Shape::kText,
       .indexed = true,
       .words = {"green button number", "red button number"},
       .readLimit = chars::kIndexedText + 1,
       .textRule = TextRule::kBelowReadLimit,
       .setAckAllowsMore = true,
       .controls = {{.id = ctl::kGreenButtonNumber,
                     .key = "voice.button1_number",
                     .typingLimit = 25,
                     .filter = filter::kPhoneChars},
                    {.id = ctl::kRedButtonNumber,
                     .key = "voice.button2_number",
                     .typingLimit = 25,
                     .filter = filter::kPhoneChars}}},
      // A volume the control cannot hold is the device's fault: an ack error.
      {.stem = "Volume",
       .getCode = cmd::kGetVolume,
       .setCode = cmd::kSetVolume,
       .shape = Shape::kNumber,
       .indexed = true,
       .words = {"voice volume", "tone volume"},
       .readLimit = 7,
       .valueBytes = 1,
       .range = bounds::kVolume,
       .getRangeIsAckError = true,
       .controls = {NumberEdit(ctl::kVoiceVolume, "voice.voice_volume", 3, kDigits,
                               bounds::kVolume),
                    NumberEdit(ctl::kToneVolume, "voice.tone_volume", 3, kDigits,
                               bounds::kVolume)}},
      {.stem = "MicGain",
       .getCode = cmd::kGetMicGain,
       .setCode = cmd::kSetMicGain,
       .shape = Shape::kNumber,
       .words = {"mic gain"},
       .readLimit = 7,
       .valueBytes = 1,
       .range = bounds::kVolume,
       .getRangeIsAckError = true,
       .controls = {NumberEdit(ctl::kMicGain, "voice.mic_gain", 2, kDigits, bounds::kVolume)}},
      {.stem = "Imei",
       .getCode = cmd::kGetImei,
       .shape = Shape::kText,
       .words = {"IMEI"},
       .controls = {Shown(ctl::kImei, "voice.imei")}},
      {.stem = "Imsi",
       .getCode = cmd::kGetImsi,
       .shape = Shape::kText,
       .words = {"IMSI"},
       .controls = {Shown(ctl::kImsi, "voice.imsi")}},

      // Server and MQTT
      {.stem = "DeviceId",
       .getCode = cmd::kGetDeviceId,
       .shape = Shape::kText,
       .words = {"device ID"},
       .controls = {Shown(ctl::kDeviceId, "data.device_id", kDigits | kReadOnly)}},
      {.stem = "ServerAckFlag",
       .getCode = cmd::kGetServerAckFlag,
       .setCode = cmd::kSetServerAckFlag,
       .shape = Shape::kFlag,
       .words = {"server ack flag"},
       .controls = {Box(ctl::kServerAckFlag, "data.server_ack",
                        TARVO_TRANSLATE_NOOP("Controls", "Ответ сервера"))}},
      {.stem = "DataPeriod",
       .getCode = cmd::kGetDataPeriod,
       .setCode = cmd::kSetDataPeriod,
       .shape = Shape::kNumber,
       .words = {"data period"},
       .readLimit = 7,
       .valueBytes = 2,
       .range = bounds::kDataPeriod,
       .controls = {NumberEdit(ctl::kDataPeriod, "data.period_s", 3, kDigits | kUpper,
                               bounds::kDataPeriod)}},
      {.stem = "Apn",
       .getCode = cmd::kGetApn,
       .setCode = cmd::kSetApn,
       .shape = Shape::kText,
       .words = {"APN"},
       .readLimit = chars::kLongText,
       .controls = {TextEdit(ctl::kApn, "data.apn", 50, kScroll)}},
      {.stem = "MqttBroker",
       .getCode = cmd::kGetMqttBroker,
       .setCode = cmd::kSetMqttBroker,
       .shape = Shape::kText,
       .words = {"MQTT BROKER"},
       .readLimit = chars::kLongText,
       .controls = {TextEdit(ctl::kMqttBroker, "mqtt.broker", 50, kScroll)}},
      {.stem = "MqttUsername",
       .getCode = cmd::kGetMqttUsername,
       .setCode = cmd::kSetMqttUsername,
       .shape = Shape::kText,
       .words = {"MQTT USERNAME"},
       .readLimit = chars::kMqttLogin,
       .controls = {TextEdit(ctl::kMqttUsername, "mqtt.username", 19, kScroll)}},
      {.stem = "MqttPassword",
       .getCode = cmd::kGetMqttPassword,
       .setCode = cmd::kSetMqttPassword,
       .shape = Shape::kText,
       .words = {"MQTT PASSWORD"},
       .readLimit = chars::kMqttLogin,
       .controls = {TextEdit(ctl::kMqttPassword, "mqtt.password", 19, kScroll)}},
      {.stem = "MqttPort",
       .getCode = cmd::kGetMqttPort,
       .setCode = cmd::kSetMqttPort,
       .shape = Shape::kNumber,
       .words = {"MQTT PORT"},
       .readLimit = 7,
       .valueBytes = 2,
       .range = bounds::kMqttPort,
       .controls = {NumberEdit(ctl::kMqttPort, "mqtt.port", 5, kDigits, bounds::kMqttPort)}},
      {.stem = "MqttTopic",
       .getCode = cmd::kGetMqttTopic,
       .setCode = cmd::kSetMqttTopic,
       .shape = Shape::kText,
       .indexed = true,
       .words = {"MQTT TOPIC_SUB", "MQTT TOPIC_PUB"},
       .readLimit = chars::kIndexedText + 1,
       .textRule = TextRule::kBelowReadLimit,
       .controls = {TextEdit(ctl::kMqttTopicSub, "mqtt.topic_sub", 30, kScroll),
                    TextEdit(ctl::kMqttTopicPub, "mqtt.topic_pub", 30, kScroll)}},

      // LoRaWAN. The identifiers travel as their hex text; only their length
      // is checked.
      {.stem = "LoraEnableFlag",
       .getCode = cmd::kGetLoraEnableFlag,
       .setCode = cmd::kSetLoraEnableFlag,
       .shape = Shape::kFlag,
       .words = {"LoRa enable flag"},
       .controls = {Box(ctl::kLoraEnableFlag, "lora.enabled",
                        TARVO_TRANSLATE_NOOP("Controls", "Включено"))}},
      {.stem = "LoraServerAckFlag",
       .getCode = cmd::kGetLoraServerAckFlag,
       .setCode = cmd::kSetLoraServerAckFlag,
       .shape = Shape::kFlag,
       .words = {"LoRa ServerAck flag"},
       .controls = {Box(ctl::kLoraServerAckFlag, "lora.server_ack",
                        TARVO_TRANSLATE_NOOP("Controls", "Подтверждение от сервера"))}},
      {.stem = "LoraHopData",
       .getCode = cmd::kGetLoraHopData,
       .setCode = cmd::kSetLoraHopData,
       .shape = Shape::kOwn,
       .get = WithoutIndex<GetLoraHopData>,
       .set = WithoutIndex<SetLoraHopData>,
       .build = BuildLoraHopData,
       .controls = {Box(ctl::kLoraHopFlag, "lora.hop",
                        TARVO_TRANSLATE_NOOP("Controls", "Ретрансляция пакетов")),
                    NumberEdit(ctl::kLoraHopPeriod, "lora.hop_period_s", 3, kDigits | kUpper,
                               bounds::kLoraHopPeriod)}},
      {.stem = "LoraDevEui",
       .getCode = cmd::kGetLoraDevEui,
       .setCode = cmd::kSetLoraDevEui,
       .shape = Shape::kText,
       .words = {"LoRa DEV_EUI"},
       .readLimit = chars::kEui + 3,
       .textRule = TextRule::kExactLength,
       .exactLength = chars::kEui,
       .controls = {HexEdit(ctl::kLoraDevEui, "lora.dev_eui", chars::kEui)}},
      {.stem = "LoraAppEui",
       .getCode = cmd::kGetLoraAppEui,
       .setCode = cmd::kSetLoraAppEui,
       .shape = Shape::kText,
       .words = {"LoRa APP_EUI"},
       .readLimit = chars::kEui + 3,
       .textRule = TextRule::kExactLength,
       .exactLength = chars::kEui,
       .controls = {HexEdit(ctl::kLoraAppEui, "lora.app_eui", chars::kEui)}},
      {.stem = "LoraAppKey",
       .getCode = cmd::kGetLoraAppKey,
       .setCode = cmd::kSetLoraAppKey,
       .shape = Shape::kText,
       .words = {"LoRa APP_KEY"},
       .readLimit = chars::kAppKey + 3,
       .textRule = TextRule::kExactLength,
       .exactLength = chars::kAppKey,
       .controls = {HexEdit(ctl::kLoraAppKey, "lora.app_key", chars::kAppKey)}},
      {.stem = "LoraBand",
       .getCode = cmd::kGetLoraBand,
       .setCode = cmd::kSetLoraBand,
       .shape = Shape::kOwn,
       .get = WithoutIndex<GetLoraBand>,
       .set = WithoutIndex<SetLoraBand>,
       .build = BuildLoraBand,
       .controls = {{.id = ctl::kLoraBand,
                     .key = "lora.band",
                     .kind = kList,
                     .rows = ListRows({"EU863-870", "RU864-870"})}}},

      // WiFi and XNB
      {.stem = "WifiEnableFlag",
       .getCode = cmd::kGetWifiEnableFlag,
       .setCode = cmd::kSetWifiEnableFlag,
       .shape = Shape::kFlag,
       .words = {"WiFi enable flag"},
       .controls = {Box(ctl::kWifiEnableFlag, "wifi.enabled",
                        TARVO_TRANSLATE_NOOP("Controls", "Включено"))}},
      {.stem = "WifiSsid",
       .getCode = cmd::kGetWifiSsid,
       .setCode = cmd::kSetWifiSsid,
       .shape = Shape::kText,
       .words = {"WiFi ssid"},
       .readLimit = chars::kLongText,
       .controls = {TextEdit(ctl::kWifiSsid, "wifi.ssid", 60)}},
      {.stem = "WifiPwd",
       .getCode = cmd::kGetWifiPwd,
       .setCode = cmd::kSetWifiPwd,
       .shape = Shape::kText,
       .words = {"WiFi pwd"},
       .readLimit = chars::kLongText,
       .controls = {TextEdit(ctl::kWifiPwd, "wifi.password", 60)}},
      {.stem = "XnbEnableFlag",
       .getCode = cmd::kGetXnbEnableFlag,
       .setCode = cmd::kSetXnbEnableFlag,
       .shape = Shape::kFlag,
       .words = {"XNB enable flag"},
       .controls = {Box(ctl::kXnbEnableFlag, "xnb.enabled",
                        TARVO_TRANSLATE_NOOP("Controls", "Включено"))}},
      {.stem = "XnbId",
       .getCode = cmd::kGetXnbId,
       .shape = Shape::kText,
       .words = {"XNB ID"},
       .controls = {Shown(ctl::kXnbId, "xnb.id")}},

      // PPE tags, bracelet, BLE
      {.stem = "SizTag",
       .getCode = cmd::kGetSizTag,
       .setCode = cmd::kSetSizTag,
       .shape = Shape::kOwn,
       .indexed = true,
       .get = GetSizTag,
       .set = SetSizTag,
       .build = BuildSizTag,
       .controls = SizTagEdits()},
      {.stem = "SizRssi",
       .getCode = cmd::kGetSizRssi,
       .setCode = cmd::kSetSizRssi,
       .shape = Shape::kOwn,
       .get = WithoutIndex<GetSizRssi>,
       .set = WithoutIndex<SetSizRssi>,
       .build = BuildSizRssi,
       .controls = {{.id = ctl::kSizRssi,
                     .key = "ble.siz_rssi",
                     .kind = kList,
                     .rows = ListRows(RssiRows()),
                     .initialSelection = 0}}},
      // The device pairs with one bracelet type only, the last row.
      {.stem = "Bracelet",
       .getCode = cmd::kGetBracelet,
       .setCode = cmd::kSetBracelet,
       .shape = Shape::kOwn,
       .get = WithoutIndex<GetBracelet>,
       .set = WithoutIndex<SetBracelet>,
       .build = BuildBracelet,
       .controls = {MacEdit(ctl::kBraceletMac, "ble.bracelet.mac"),
                    {.id = ctl::kBraceletType,
                     .key = "ble.bracelet.type",
                     .kind = kList,
                     .rows = ListRows({"---", "---", "---", "---", "Morrack Lintra"}),
                     .value = {.firstRow = kBraceletTypeRow}},
                    NumberEdit(ctl::kBraceletPeriod, "ble.bracelet.period_min", 2, kDigits,
                               bounds::kBraceletPeriod)}},
      // The namespace is sent as typed, one byte per character. Its Get takes
      // only the full 20 characters and is a function of its own.
      {.stem = "BleNamespace",
       .getCode = cmd::kGetBleNamespace,
       .setCode = cmd::kSetBleNamespace,
       .shape = Shape::kText,
       .words = {"BLE namespace"},
       .readLimit = chars::kBleNamespace + 3,
       .textRule = TextRule::kExactLength,
       .exactLength = chars::kBleNamespace,
       .get = WithoutIndex<GetBleNamespace>,
       .controls = {HexEdit(ctl::kBleNamespace, "ble.namespace", chars::kBleNamespace)}},
      {.stem = "BleScanTime",
       .getStem = "BlePeriod",
       .getCode = cmd::kGetBlePeriod,
       .setCode = cmd::kSetBleScanTime,
       .shape = Shape::kNumber,
       .words = {"BLE period"},
       .setWords = "BLE scan time",
       .readLimit = 7,
       .valueBytes = 1,
       .range = bounds::kBleScanTime,
       .controls = {NumberEdit(ctl::kBleScanTime, "ble.scan_time_s", 1, kDigits,
                               bounds::kBleScanTime)}},

      // Motion events
      {.stem = "ImmobilitySettings",
       .getCode = cmd::kGetImmobilitySettings,
       .setCode = cmd::kSetImmobilitySettings,
       .shape = Shape::kOwn,
       .get = WithoutIndex<GetImmobilitySettings>,
       .set = WithoutIndex<SetImmobilitySettings>,
       .build = BuildImmobilitySettings,
       .controls = {Box(ctl::kImmobilityEnable, "sensors.immobility.enabled",
                        TARVO_TRANSLATE_NOOP("Controls", "Включено")),
                    NumberEdit(ctl::kImmobilityT1, "sensors.immobility.t1_s", 4, kUpper,
                               bounds::kImmobilityStage),
                    NumberEdit(ctl::kImmobilityT2, "sensors.immobility.t2_s", 4, kUpper,
                               bounds::kImmobilityStage),
                    NumberEdit(ctl::kImmobilityT3, "sensors.immobility.t3_s", 4, kUpper,
                               bounds::kImmobilityStage),
                    NumberEdit(ctl::kImmobilityT, "sensors.immobility.t_s", 4, kUpper,
                               bounds::kImmobilityFinal),
                    Box(ctl::kImmobilityHorizontal, "sensors.immobility.horizontal_only",
                        TARVO_TRANSLATE_NOOP("Controls", "Только в горизонтальном положении"))}},
      {.stem = "ShockSettings",
       .getCode = cmd::kGetShockSettings,
       .setCode = cmd::kSetShockSettings,
       .shape = Shape::kOwn,
       .get = WithoutIndex<GetShockSettings>,
       .set = WithoutIndex<SetShockSettings>,
       .build = BuildShockSettings,
       .controls = {Box(ctl::kShockEnable, "sensors.shock.enabled",
                        TARVO_TRANSLATE_NOOP("Controls", "Включено")),
                    {.id = ctl::kShockThreshold,
                     .key = "sensors.shock.threshold",
                     .kind = kList,
                     .rows = ListRows(Numbered("%dg", 1, bounds::kShockThresholdMax)),
                     .initialSelection = 0}}},
      {.stem = "FfallSettings",
       .getCode = cmd::kGetFfallSettings,
       .setCode = cmd::kSetFfallSettings,
       .shape = Shape::kOwn,
       .get = WithoutIndex<GetFfallSettings>,
       .set = WithoutIndex<SetFfallSettings>,
       .build = BuildFfallSettings,
       .controls = {Box(ctl::kFfallEnable, "sensors.fall.enabled",
                        TARVO_TRANSLATE_NOOP("Controls", "Включено")),
                    {.id = ctl::kFfallHeight,
                     .key = "sensors.fall.height",
                     .kind = kList,
                     .rows = ListRows(Numbered("%dm", 1, bounds::kFallHeightMax)),
                     .initialSelection = 0}}},

      // Auxiliary devices: one read brings both back.
      {.stem = "GasAnalyzerData",
       .getStem = "BleAuxData",
       .getCode = cmd::kGetBleAuxData,
       .setCode = cmd::kSetAuxDevice,
       .shape = Shape::kOwn,
       .get = WithoutIndex<GetBleAuxData>,
       .set = WithoutIndex<SetGasAnalyzerData>,
       .build = BuildGasAnalyzerData,
       .controls = {MacEdit(ctl::kGasAnalyzerMac, "external.gas_analyzer.mac"),
                    {.id = ctl::kGasAnalyzerType,
                     .key = "external.gas_analyzer.type",
                     .kind = kList,
                     .rows = ListRows({"Honeywell (PGM2603 / BW Max XT2)", "Honeywell (BW Solo)",
                                       "Vuvir ()", "Honeywell (BW Icon)"})},
                    NumberEdit(ctl::kGasAnalyzerPeriod, "external.gas_analyzer.period_min", 2,
                               kDigits, bounds::kGasAnalyzerPeriod)}},
      {.stem = "TokenData",
       .getStem = "BleAuxData",
       .getCode = cmd::kGetBleAuxData,
       .setCode = cmd::kSetAuxDevice,
       .shape = Shape::kOwn,
       .get = WithoutIndex<GetBleAuxData>,
       .set = WithoutIndex<SetTokenData>,
       .build = BuildTokenData,
       .controls = {MacEdit(ctl::kTokenMac, "external.token.mac"),
                    {.id = ctl::kTokenType,
                     .key = "external.token.type",
                     .kind = kList,
                     .rows = ListRows({"Token UWB"})},
                    NumberEdit(ctl::kTokenOnOff, "external.token.on_off", 1, kDigits,
                               bounds::kTokenOnOff)}},

      // GNSS, and the diagnostic log flags last
      {.stem = "GnssAlwaysFlag",
       .getCode = cmd::kGetGnssAlwaysFlag,
       .setCode = cmd::kSetGnssAlwaysFlag,
       .shape = Shape::kFlag,
       .words = {"GNSS always flag"},
       .controls = {Box(ctl::kGnssAlwaysFlag, "gnss.always_on",
                        TARVO_TRANSLATE_NOOP("Controls", "Всегда включено"))}},
      {.stem = "LogFlags",
       .getCode = cmd::kGetLogFlags,
       .setCode = cmd::kSetLogFlags,
       .shape = Shape::kOwn,
       .get = WithoutIndex<GetLogFlags>,
       .set = WithoutIndex<SetLogFlags>,
       .build = BuildLogFlags,
       .controls = LogBoxes()},
  };
}

// What the device takes whole, for a setting the engine writes: the same
// limits the Set applies, so a profile is held to them before anything is sent.
ValueRule EngineValueRule(const SettingRow& row) {
  // Mirrors the checks the engine's Set applies, so a profile value that passes here passes the
  // Set's own length and range tests.
  switch (row.shape) {
    case Shape::kNumber:
      return Number(row.range);
    case Shape::kText:
      // For example, a LoRa AppKey must hold exactly 32 characters.
      if (row.textRule == TextRule::kExactLength) return Exactly(row.exactLength);
      // One fewer than read: a topic reads 31 characters, so its rule allows 30, matching the
      // engine's refusal of 31.
      if (row.textRule == TextRule::kBelowReadLimit) return {.maxChars = row.readLimit - 1};
      // Any other text may fill its read limit; the APN may hold 63.
      return {.maxChars = row.readLimit};
    case Shape::kFlag:
    // A flag has nothing to check; Complete never asks for an own row's rule, because it keeps the
    // rule written on the control.
    case Shape::kOwn:
      break;
  }
  // An empty rule.
  return {};
}

void Complete(SettingRow& row) {
  // BleScanTime with getStem BlePeriod gives GetBlePeriod and SetBleScanTime; both aux rows get
  // GetBleAuxData.
  row.getName = "Get" + std::string(row.getStem.empty() ? row.stem : row.getStem);
  // A read-only row keeps an empty setName, and the binding below carries it as is.
  if (!row.readOnly()) {
    row.setName = "Set" + std::string(row.setStem.empty() ? row.stem : row.setStem);
  }
  for (std::size_t i = 0; i < row.controls.size(); ++i) {
    ControlDefinition& control = row.controls[i];
    // Controls of a plain row all bind to index 0: the LoRa hop flag and hop period both get 0.
    const int index = row.indexed ? static_cast<int>(i) : 0;
    // Ties each control to the operations that read and write it, which the window and profiles
    // follow.
    control.setting = {.get = row.getName, .set = row.setName, .index = index};
    // For a writable engine row, this replaces any rule the helper set; a NumberEdit's rule gives
    // way to Number(row.range). Read-only and own rows keep their control's own rule, such as
    // MacEdit's exact length.
    if (!row.readOnly() && row.shape != Shape::kOwn) control.value = EngineValueRule(row);
    // Runs after the replacement, so a hex edit on an engine row, like the LoRa AppKey, keeps the
    // hex charset next to its exact length; ReadValue then refuses other characters.
    if (control.filter.rule == FilterRule::kHexDigits) {
      control.value.charset = TextCharset::kHexDigits;
    }
    if (row.shape != Shape::kOwn) {
      // Own rows get no targets, since the engine does not run them. Every other row needs
      // words[i] for each control of an indexed row, and words[0] for a plain one.
      row.targets.push_back({row.words[row.indexed ? i : 0], control.id});
    }
  }
}

std::vector<SettingRow> BuildTable() {
  std::vector<SettingRow> rows = Rows();
  // Each row is completed in place after all rows exist, before the table is stored.
  for (SettingRow& row : rows) Complete(row);
  return rows;
}

}  // namespace

std::span<const SettingRow> SettingTable() {
  // Built on the first call and kept for the program's life. Row pointers and views of getName and
  // setName therefore stay valid; the registry's entry names are such views.
  static const std::vector<SettingRow> table = BuildTable();
  return table;
}

const SettingRow* FindSettingByOperation(std::string_view name) {
  for (const SettingRow& row : SettingTable()) {
    // The first row with the name wins: GetBleAuxData finds the gas analyzer row, which comes
    // before the token row.
    if (row.getName == name || row.setName == name) return &row;
  }
  // No row has that name.
  return nullptr;
}

}  // namespace tarvo::protocol
