#include "sim/setting_rows.h"

#include <array>

namespace tarvo::sim {
namespace {

// The longest text a request can carry.
constexpr std::int64_t kMaxText = 63;

// Button numbers and topics share their request with the index byte, and the
// program keeps them to 30 characters.
constexpr std::int64_t kMaxIndexedText = 30;

constexpr std::array kRows{
    SettingRow{"masterFlag", 0x0009, 0x0008, Shape::kFlag},
    SettingRow{"logFlags", 0x0007, 0x0006, Shape::kLong},
    SettingRow{"buttonNumbers", 0x0101, 0x0100, Shape::kText, 0, kMaxIndexedText, 2},
    SettingRow{"volumes", 0x0103, 0x0102, Shape::kByte, 0, 5, 2},
    SettingRow{"micGain", 0x0105, 0x0104, Shape::kByte, 0, 5},
    SettingRow{"deviceId", 0x0200, std::nullopt, Shape::kText, 0, kMaxText},
    SettingRow{"serverAck", 0x0204, 0x0203, Shape::kFlag},
    SettingRow{"dataPeriod", 0x0206, 0x0205, Shape::kWord, 10, 180},
    SettingRow{"mqttBroker", 0x020A, 0x0209, Shape::kText, 0, kMaxText},
    SettingRow{"mqttUsername", 0x020C, 0x020B, Shape::kText, 0, 31},
    SettingRow{"mqttPassword", 0x020E, 0x020D, Shape::kText, 0, 31},
    SettingRow{"mqttPort", 0x0210, 0x020F, Shape::kWord, 0, 65535},
    SettingRow{"mqttTopics", 0x0212, 0x0211, Shape::kText, 0, kMaxIndexedText, 2},
    SettingRow{"imei", 0x0300, std::nullopt, Shape::kText, 0, kMaxText},
    SettingRow{"imsi", 0x0301, std::nullopt, Shape::kText, 0, kMaxText},
    SettingRow{"apn", 0x0303, 0x0302, Shape::kText, 0, kMaxText},
    SettingRow{"loraEnabled", 0x0501, 0x0500, Shape::kFlag},
    SettingRow{"loraDevEui", 0x0503, 0x0502, Shape::kHexText, 16, 16},
    SettingRow{"loraAppEui", 0x0505, 0x0504, Shape::kHexText, 16, 16},
    SettingRow{"loraAppKey", 0x0507, 0x0506, Shape::kHexText, 32, 32},
    SettingRow{"loraBand", 0x0509, 0x0508, Shape::kByte, 0, 1},
    SettingRow{"loraServerAck", 0x050B, 0x050A, Shape::kFlag},
    SettingRow{"xnbEnabled", 0x0601, 0x0600, Shape::kFlag},
    SettingRow{"xnbId", 0x0603, std::nullopt, Shape::kText, 0, kMaxText},
    SettingRow{"wifiEnabled", 0x0701, 0x0700, Shape::kFlag},
    SettingRow{"wifiSsid", 0x0703, 0x0702, Shape::kText, 0, kMaxText},
    SettingRow{"wifiPassword", 0x0705, 0x0704, Shape::kText, 0, kMaxText},
    SettingRow{"sizTags", 0x0801, 0x0800, Shape::kMac, 0, 0, 8},
    SettingRow{"sizRssi", 0x0803, 0x0802, Shape::kSignedByte},
    SettingRow{"bleNamespace", 0x0807, 0x0806, Shape::kText, 20, 20},
    SettingRow{"bleScanTime", 0x0809, 0x0808, Shape::kByte, 0, 8},
    SettingRow{"gnssAlways", 0x0C01, 0x0C00, Shape::kFlag},
};

bool IsHexDigit(std::uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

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

std::span<const SettingRow> SettingRows() {
  return kRows;
}

const SettingRow* FindRowByCode(CommandCode code) {
  for (const SettingRow& row : kRows) {
    if (row.getCode == code || row.setCode == code) return &row;
  }
  return nullptr;
}

int RowIndex(std::string_view key) {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (kRows[i].key == key) return static_cast<int>(i);
  }
  return -1;
}

bool IsPrintableText(std::span<const std::uint8_t> text) {
  for (std::uint8_t c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

Status CheckValue(const SettingRow& row, std::span<const std::uint8_t> value) {
  const std::int64_t size = static_cast<std::int64_t>(value.size());
  if (const std::size_t fixed = FixedSize(row.shape); fixed != 0) {
    if (value.size() != fixed) return kWrongLength;
  } else if (size < row.min || size > row.max) {
    return kWrongLength;
  }
  switch (row.shape) {
    case Shape::kFlag:
      return value[0] <= 1 ? kAccepted : kOutOfRange;
    case Shape::kByte:
      return value[0] >= row.min && value[0] <= row.max ? kAccepted : kOutOfRange;
    case Shape::kWord: {
      const int number = (value[0] << 8) | value[1];
      return number >= row.min && number <= row.max ? kAccepted : kOutOfRange;
    }
    case Shape::kLong:
    case Shape::kSignedByte:
    case Shape::kMac:
      return kAccepted;
    case Shape::kText:
      // The device keeps ASCII texts; a zero or a control byte would end or
      // garble the text when it is read back.
      return IsPrintableText(value) ? kAccepted : kOutOfRange;
    case Shape::kHexText:
      for (std::uint8_t c : value) {
        if (!IsHexDigit(c)) return kOutOfRange;
      }
      return kAccepted;
  }
  return kOutOfRange;
}

}  // namespace tarvo::sim
