// The building blocks under every operation: numbers, texts, filters, the
// command codes and the list rows.
#include <gtest/gtest.h>

#include <limits>

#include "protocol/command_map.h"
#include "protocol/control_ids.h"
#include "protocol/control_inventory.h"
#include "protocol/decimal.h"
#include "protocol/device_text.h"
#include "protocol/input_filter.h"

namespace tarvo::protocol {
namespace {

// Leading blanks are skipped, one sign is taken, and reading stops at the first non-digit. Text
// with no digits gives 0, and magnitudes past the 64-bit range saturate to plus or minus the
// largest value, so 2^64+1 gives kMax instead of wrapping to 1.
TEST(ParseDecimal, ReadsLikeTheTypedNumberRule) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  const std::pair<const char*, std::int64_t> cases[] = {
      {"", 0},
      {"abc", 0},
      {"  42", 42},
      {"+7", 7},
      {"-1", -1},
      {"12ab3", 12},
      {"\t 5 6", 5},
      {"0009", 9},
      {"99999999999999999999", kMax},
      {"-99999999999999999999", -kMax},
      {"4294967296", 4294967296},
      {"18446744073709551617", kMax},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseDecimal(text), value) << text;
}

// Multi-byte UTF-8 input maps to one device byte per character, and a character out of range or
// cut short gives nullopt. On the way back reading stops at the zero byte, so 'b' is lost, and
// FirstChars and CharCount count characters, not bytes.
TEST(DeviceText, ConvertsLatin1BothWaysAndRefusesTheRest) {
  EXPECT_EQ(ToDeviceText("net"), "net");
  EXPECT_EQ(ToDeviceText("\xC3\xA9\xC2\xB0"), "\xE9\xB0");
  EXPECT_EQ(ToDeviceText("\xD0\xB0"), std::nullopt) << "Cyrillic a";
  EXPECT_EQ(ToDeviceText("\xE2\x82\xAC"), std::nullopt) << "euro sign";
  EXPECT_EQ(ToDeviceText("\xC3"), std::nullopt) << "cut UTF-8";
  const std::uint8_t bytes[] = {'a', 0xE9, 0x00, 'b'};
  EXPECT_EQ(FromDeviceText(bytes), "a\xC3\xA9");
  EXPECT_EQ(FirstChars("\xC3\xA9\xC3\xA9x", 2), "\xC3\xA9\xC3\xA9");
  EXPECT_EQ(CharCount("\xC3\xA9x"), 2u);
}

TEST(InputFilter, TrimsFromTheEndUntilTheRuleHolds) {
  // Each case trims whole characters from the end: "65536" loses one digit to fit a port, and the
  // two-byte character after "AB" goes in one step.
  const std::tuple<ControlId, const char*, const char*> cases[] = {
      {ctl::kVoiceVolume, "6", ""},           {ctl::kVoiceVolume, "12", "1"},
      {ctl::kVoiceVolume, "999", ""},         {ctl::kGreenButtonNumber, "12ab", "12"},
      {ctl::kGreenButtonNumber, "a1", "a1"},  {ctl::kBleScanTime, "9", ""},
      {ctl::kBleScanTime, "8", "8"},          {ctl::kLoraAppKey, "ABCG", "ABC"},
      {ctl::kMqttPort, "65536", "6553"},      {ctl::kApn, "anything\xD0\xB0", "anything\xD0\xB0"},
      {ctl::kLoraDevEui, "AB\xD0\xB0", "AB"},
  };
  for (const auto& [id, typed, left] : cases) {
    EXPECT_EQ(ApplyInputFilter(id, typed), left) << id << " " << typed;
  }
}

TEST(Tables, CommandCodesArePinned) {
  EXPECT_EQ(cmd::kConnect, 0x0000);
  EXPECT_EQ(cmd::kGetApn, 0x0303);
  EXPECT_EQ(cmd::kSetMqttBroker, 0x0209);
  EXPECT_EQ(cmd::kGetBleAuxData, 0x0A01);
  EXPECT_EQ(cmd::kSetGnssAlwaysFlag, 0x0C00);
  EXPECT_EQ(ReplyTimeoutMs(cmd::kSetLoraBand), 1200u);
  EXPECT_EQ(ReplyTimeoutMs(cmd::kSetBracelet), 2400u);
  EXPECT_EQ(ReplyTimeoutMs(cmd::kGetBleAuxData), 10000u);
  EXPECT_EQ(ReplyTimeoutMs(cmd::kGetApn), 600u);
}

TEST(Tables, ListRowsAndInitialSelections) {
  const auto* rssi = FindControl(ctl::kSizRssi);
  ASSERT_NE(rssi, nullptr);
  // The RSSI list has a blank row 0 and 256 values, row i showing 128 - i dB: row 1 is 127, row
  // 128 is 0 and row 256 is -128.
  ASSERT_EQ(rssi->rows.size(), 257u);
  EXPECT_EQ(rssi->rows[1], "127 dB");
  EXPECT_EQ(rssi->rows[128], "0 dB");
  EXPECT_EQ(rssi->rows[256], "-128 dB");
  EXPECT_EQ(FindControl(ctl::kShockThreshold)->rows[15], "15g");
  EXPECT_EQ(FindControl(ctl::kFfallHeight)->initialSelection, 0);
  EXPECT_EQ(FindControl(ctl::kLoraBand)->initialSelection, -1);
}

}  // namespace
}  // namespace tarvo::protocol
