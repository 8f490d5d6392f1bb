/*
 * Keeps the device's regular settings as one constant table, a row per setting that ties its
 * state-file key to its Get code, an optional Set code, a value shape, an optional limit and a
 * slot count. Lookups scan the table linearly, by command code or by key, and a row's position in
 * the table is the index that per-row storage elsewhere uses. CheckValue judges a candidate value
 * in two steps: first its length, against the shape's fixed size or the row's limit, then its
 * content, against the shape's rule and that limit.
 */
#include "sim/setting_rows.h"

#include <array>

#include "wire/hex_digit.h"

namespace tarvo::sim {
namespace {

// The slot count of an indexed row is the maximum of a slot-count limit, narrowed to one byte to
// fit indexCount. Because kRows is constexpr, Limit must be usable at compile time here.
constexpr std::uint8_t Slots(LimitId id) {
  return static_cast<std::uint8_t>(Limit(id).max);
}

// Row order is the index order: RowIndex returns a position in this array, and each state's
// regular values are stored at that position. Keys and codes should each be unique, since both
// lookups return the first match. Rows without setCode (deviceId, imei, imsi, xnbId) are
// read-only. Rows without a limit are flags, longs, MACs or the signed byte, whose content
// CheckValue does not bound.
constexpr std::array kRows{
    SettingRow{.key = "masterFlag",
               .getCode = cmd::kGetMasterFlag,
               .setCode = cmd::kSetMasterFlag,
               .shape = Shape::kFlag},
    SettingRow{.key = "logFlags",
               .getCode = cmd::kGetLogFlags,
               .setCode = cmd::kSetLogFlags,
               .shape = Shape::kLong},
    SettingRow{.key = "buttonNumbers",
               .getCode = cmd::kGetButtonNumber,
               .setCode = cmd::kSetButtonNumber,
               .shape = Shape::kText,
               .limit = LimitId::kIndexedText,
               .indexCount = Slots(LimitId::kButtonSlots)},
    SettingRow{.key = "volumes",
               .getCode = cmd::kGetVolume,
               .setCode = cmd::kSetVolume,
               .shape = Shape::kByte,
               .limit = LimitId::kVolume,
               .indexCount = Slots(LimitId::kVolumeSlots)},
    SettingRow{.key = "micGain",
               .getCode = cmd::kGetMicGain,
               .setCode = cmd::kSetMicGain,
               .shape = Shape::kByte,
               .limit = LimitId::kVolume},
    SettingRow{.key = "deviceId",
               .getCode = cmd::kGetDeviceId,
               .shape = Shape::kText,
               .limit = LimitId::kLongText},
    SettingRow{.key = "serverAck",
               .getCode = cmd::kGetServerAckFlag,
               .setCode = cmd::kSetServerAckFlag,
               .shape = Shape::kFlag},
    SettingRow{.key = "dataPeriod",
               .getCode = cmd::kGetDataPeriod,
               .setCode = cmd::kSetDataPeriod,
               .shape = Shape::kWord,
               .limit = LimitId::kDataPeriod},
    SettingRow{.key = "mqttBroker",
               .getCode = cmd::kGetMqttBroker,
               .setCode = cmd::kSetMqttBroker,
               .shape = Shape::kText,
               .limit = LimitId::kLongText},
    SettingRow{.key = "mqttUsername",
               .getCode = cmd::kGetMqttUsername,
               .setCode = cmd::kSetMqttUsername,
               .shape = Shape::kText,
               .limit = LimitId::kMqttLogin},
    SettingRow{.key = "mqttPassword",
               .getCode = cmd::kGetMqttPassword,
               .setCode = cmd::kSetMqttPassword,
               .shape = Shape::kText,
               .limit = LimitId::kMqttLogin},
    SettingRow{.key = "mqttPort",
               .getCode = cmd::kGetMqttPort,
               .setCode = cmd::kSetMqttPort,
               .shape = Shape::kWord,
               .limit = LimitId::kMqttPort},
    SettingRow{.key = "mqttTopics",
               .getCode = cmd::kGetMqttTopic,
               .setCode = cmd::kSetMqttTopic,
               .shape = Shape::kText,
               .limit = LimitId::kIndexedText,
               .indexCount = Slots(LimitId::kTopicSlots)},
    SettingRow{.key = "imei",
               .getCode = cmd::kGetImei,
               .shape = Shape::kText,
               .limit = LimitId::kLongText},
    SettingRow{.key = "imsi",
               .getCode = cmd::kGetImsi,
               .shape = Shape::kText,
               .limit = LimitId::kLongText},
    SettingRow{.key = "apn",
               .getCode = cmd::kGetApn,
               .setCode = cmd::kSetApn,
               .shape = Shape::kText,
               .limit = LimitId::kLongText},
    SettingRow{.key = "loraEnabled",
               .getCode = cmd::kGetLoraEnableFlag,
               .setCode = cmd::kSetLoraEnableFlag,
               .shape = Shape::kFlag},
    SettingRow{.key = "loraDevEui",
               .getCode = cmd::kGetLoraDevEui,
               .setCode = cmd::kSetLoraDevEui,
               .shape = Shape::kHexText,
               .limit = LimitId::kEui},
    SettingRow{.key = "loraAppEui",
               .getCode = cmd::kGetLoraAppEui,
               .setCode = cmd::kSetLoraAppEui,
               .shape = Shape::kHexText,
               .limit = LimitId::kEui},
    SettingRow{.key = "loraAppKey",
               .getCode = cmd::kGetLoraAppKey,
               .setCode = cmd::kSetLoraAppKey,
               .shape = Shape::kHexText,
               .limit = LimitId::kAppKey},
    SettingRow{.key = "loraBand",
               .getCode = cmd::kGetLoraBand,
               .setCode = cmd::kSetLoraBand,
               .shape = Shape::kByte,
               .limit = LimitId::kLoraBand},
    SettingRow{.key = "loraServerAck",
               .getCode = cmd::kGetLoraServerAckFlag,
               .setCode = cmd::kSetLoraServerAckFlag,
               .shape = Shape::kFlag},
    SettingRow{.key = "xnbEnabled",
               .getCode = cmd::kGetXnbEnableFlag,
               .setCode = cmd::kSetXnbEnableFlag,
               .shape = Shape::kFlag},
    SettingRow{.key = "xnbId",
               .getCode = cmd::kGetXnbId,
               .shape = Shape::kText,
               .limit = LimitId::kLongText},
    SettingRow{.key = "wifiEnabled",
               .getCode = cmd::kGetWifiEnableFlag,
               .setCode = cmd::kSetWifiEnableFlag,
               .shape = Shape::kFlag},
    SettingRow{.key = "wifiSsid",
               .getCode = cmd::kGetWifiSsid,
               .setCode = cmd::kSetWifiSsid,
               .shape = Shape::kText,
               .limit = LimitId::kLongText},
    SettingRow{.key = "wifiPassword",
               .getCode = cmd::kGetWifiPwd,
               .setCode = cmd::kSetWifiPwd,
               .shape = Shape::kText,
               .limit = LimitId::kLongText},
    SettingRow{.key = "sizTags",
               .getCode = cmd::kGetSizTag,
               .setCode = cmd::kSetSizTag,
               .shape = Shape::kMac,
               .indexCount = Slots(LimitId::kSizTagSlots)},
    SettingRow{.key = "sizRssi",
               .getCode = cmd::kGetSizRssi,
               .setCode = cmd::kSetSizRssi,
               .shape = Shape::kSignedByte},
    SettingRow{.key = "bleNamespace",
               .getCode = cmd::kGetBleNamespace,
               .setCode = cmd::kSetBleNamespace,
               .shape = Shape::kText,
               .limit = LimitId::kBleNamespace},
    SettingRow{.key = "bleScanTime",
               .getCode = cmd::kGetBlePeriod,
               .setCode = cmd::kSetBleScanTime,
               .shape = Shape::kByte,
               .limit = LimitId::kBleScanTime},
    SettingRow{.key = "gnssAlways",
               .getCode = cmd::kGetGnssAlwaysFlag,
               .setCode = cmd::kSetGnssAlwaysFlag,
               .shape = Shape::kFlag},
};

// The byte count of a fixed-width shape; 0 means the length varies and the row's limit governs it
// instead. The return after the switch covers a value outside the enumerators, which is then
// treated as variable-length.
std::size_t FixedSize(Shape shape) {
  switch (shape) {
    case Shape::kFlag:
    case Shape::kByte:
    case Shape::kSignedByte:
      return 1;
    case Shape::kWord:
      return 2;
    case Shape::kLong:
      return 4;
    case Shape::kMac:
      return 6;
    case Shape::kText:
    case Shape::kHexText:
      return 0;
  }
  return 0;
}

}  // namespace

// A view over the static table, valid for the whole run, in table order.
std::span<const SettingRow> SettingRows() {
  return kRows;
}

// First row whose Get or Set code equals `code`. Comparing an empty optional setCode with a code
// is false, so a read-only row matches only by its Get code.
const SettingRow* FindRowByCode(CommandCode code) {
  for (const SettingRow& row : kRows) {
    if (row.getCode == code || row.setCode == code) return &row;
  }
  return nullptr;
}

// Exact, case-sensitive match on the key. An unknown key gives -1.
int RowIndex(std::string_view key) {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (kRows[i].key == key) return static_cast<int>(i);
  }
  return -1;
}

// Only bytes from 0x20 (space) through 0x7E count as printable, so a tab, a zero or any byte of a
// multi-byte UTF-8 character fails. An empty span passes.
bool IsPrintableText(std::span<const std::uint8_t> text) {
  for (std::uint8_t c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// Length is checked first, so the content checks below can read value[0] and value[1] without
// bounds tests. A fixed shape needs exactly its size: a kWord given 3 bytes gets kWrongLength. A
// variable shape needs a limit that holds the byte count, so a text row without a limit refuses
// every value with kWrongLength.
Status CheckValue(const SettingRow& row, std::span<const std::uint8_t> value) {
  if (const std::size_t fixed = FixedSize(row.shape); fixed != 0) {
    if (value.size() != fixed) return kWrongLength;
  } else if (!row.limit || !Limit(*row.limit).Holds(static_cast<std::int64_t>(value.size()))) {
    return kWrongLength;
  }
  // Shapes with a limit of their own are checked against it; the rest take
  // any value of their size.
  const auto within = [&](std::int64_t number) {
    // A row without a limit accepts any number of its size.
    return !row.limit || Limit(*row.limit).Holds(number);
  };
  switch (row.shape) {
    case Shape::kFlag:
      // Only 0 or 1: a flag byte of 2 gives kOutOfRange.
      return value[0] <= 1 ? kAccepted : kOutOfRange;
    case Shape::kByte:
      return within(value[0]) ? kAccepted : kOutOfRange;
    case Shape::kWord: {
      // Big-endian: the bytes 0x07 0x5B give 0x075B = 1883, which the limit then judges.
      const int number = (value[0] << 8) | value[1];
      return within(number) ? kAccepted : kOutOfRange;
    }
    case Shape::kLong:
    // These shapes take any value of the right size; their length was already checked above.
    case Shape::kSignedByte:
    case Shape::kMac:
      return kAccepted;
    case Shape::kText:
      // The device keeps ASCII texts; a zero or a control byte would end or
      // garble the text when it is read back.
      return IsPrintableText(value) ? kAccepted : kOutOfRange;
    // Each byte must be a hex digit; the count of digits was already judged by the row's limit.
    case Shape::kHexText:
      for (std::uint8_t c : value) {
        if (!wire::IsHexDigit(static_cast<char>(c))) return kOutOfRange;
      }
      return kAccepted;
  }
  // Reached only for a shape outside the enumerators.
  return kOutOfRange;
}

}  // namespace tarvo::sim
