// The regular settings of the device: each one a value of a fixed shape that a
// Get returns and a Set replaces, described by one row of data. The irregular
// ones (LoRa hop data, bracelet, motion events, auxiliary devices, versions)
// are plain functions in composite_settings.h.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "link/frame_codec.h"
#include "sim/device_limits.h"
#include "sim/status.h"
#include "wire/command_codes.h"

namespace tarvo::sim {

using wire::CommandCode;
namespace cmd = wire::cmd;

enum class Shape {
  kFlag,        // 1 byte, 0 or 1
  kByte,        // 1 byte, unsigned, within the row's limit
  kWord,        // 2 bytes big-endian, within the row's limit
  kLong,        // 4 bytes big-endian, any value
  kSignedByte,  // 1 byte, two's complement, any value
  kText,        // printable ASCII, as many characters as the row's limit allows
  kHexText,     // hexadecimal digits, as many as the row's limit allows
  kMac,         // 6 bytes, any value
};

struct SettingRow {
  std::string_view key{};  // name in the state file
  CommandCode getCode = 0;
  std::optional<CommandCode> setCode{};  // none: read-only
  Shape shape = Shape::kFlag;
  // The bounds of a number or the length of a text; none for shapes that
  // take any value of their size.
  std::optional<LimitId> limit{};
  // 0 for a plain setting; n for one addressed by an index byte 0 .. n-1.
  std::uint8_t indexCount = 0;

  std::size_t slots() const { return indexCount == 0 ? 1 : indexCount; }
};

std::span<const SettingRow> SettingRows();
// The row whose Get or Set code is `code`; nullptr when none is.
const SettingRow* FindRowByCode(CommandCode code);
// Index into SettingRows(), or -1.
int RowIndex(std::string_view key);

// Whether `value` (the bytes after any index) is a valid value of `row`:
// kAccepted, or the status the device refuses it with.
Status CheckValue(const SettingRow& row, std::span<const std::uint8_t> value);

bool IsPrintableText(std::span<const std::uint8_t> text);

}  // namespace tarvo::sim
