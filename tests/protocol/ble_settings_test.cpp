// PPE tags, RSSI threshold, bracelet, BLE namespace and scan time.
#include "protocol/ble_settings.h"
#include "operation_table.h"
#include "protocol/control_ids.h"
#include "protocol/control_inventory.h"
#include "wire/mac_text.h"

namespace tarvo::protocol::testing {
namespace {

using BleSettingsTest = OperationTableTest;

// The same address as text and as it goes on the wire; WithMac puts these bytes into requests and
// replies.
const std::string kMac = "A1B2C3D4E5F6";
const Bytes kMacBytesOnWire{0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6};

// `head`, then the MAC, then `tail`.
Bytes WithMac(Bytes head, const Bytes& tail = {}) {
  head.insert(head.end(), kMacBytesOnWire.begin(), kMacBytesOnWire.end());
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The text's characters as bytes, with no terminator or length byte, as SetBleNamespace sends
// them.
Bytes Ascii(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// Status 0 followed by the text: the shape of a successful namespace read.
Bytes StatusAnd(const std::string& text) {
  Bytes reply{0x00};
  reply.insert(reply.end(), text.begin(), text.end());
  return reply;
}

// Formatting gives two upper-case digits per byte with leading zeros kept, so 0x0F becomes "0F".
// Parsing takes upper or lower case, but only exactly twelve hex digits.
TEST(MacText, OnlyTwelveHexDigitsAreAnAddress) {
  const std::uint8_t mixed[] = {0x00, 0x0F, 0xF0, 0xFF, 0x5A, 0xA5};
  EXPECT_EQ(wire::MacText(std::span<const std::uint8_t, 6>(mixed)), "000FF0FF5AA5");
  EXPECT_EQ(wire::ParseMacText("000ff0FF5aA5"),
            (wire::MacBytes{0x00, 0x0F, 0xF0, 0xFF, 0x5A, 0xA5}));
  // Pasted near-misses a prefix scan would have read as some other address.
  for (const char* text : {"12345G789ABC", "0x1234567890", "+1234567890A", "-1234567890A",
                           " 1234567890A", "1234567890A ", "1234567890A", "1234567890ABC", ""}) {
    // Non-hex digits, prefixes, signs, spaces, 11 or 13 characters and the empty text all give no
    // address.
    EXPECT_EQ(wire::ParseMacText(text), std::nullopt) << '"' << text << '"';
  }
}

// Row 0 is the blank row, so the list has 257 rows and bytes take rows 1 to 256. The row text is
// the byte read as a signed 8-bit value, and the row is 128 minus that value: 0x7F (127) is row 1,
// 0x00 is row 128, 0x80 (-128) is row 256 and 0xB5 (-75) is row 203.
TEST(RssiRows, EveryByteHasTheRowShowingItsThreshold) {
  const ControlDefinition* list = FindControl(ctl::kSizRssi);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->rows.size(), 257u);
  for (int wire = 0; wire < 256; ++wire) {
    const auto byte = static_cast<std::uint8_t>(wire);
    const int row = RssiRowForByte(byte);
    ASSERT_GE(row, 1);
    ASSERT_LE(row, 256);
    // For every byte, going from the row back gives the same byte.
    EXPECT_EQ(RssiByteForRow(row), byte);
    EXPECT_EQ(list->rows[static_cast<std::size_t>(row)],
              std::to_string(static_cast<std::int8_t>(byte)) + " dB");
  }
}

// Tag index i is sent as the single byte i and logged as SIZ_ followed by i+1. Its control is
// kSizTag1 + 4*i, so index 7 uses kSizTag1 + 28 and index 2 uses kSizTag1 + 8.
TEST_F(BleSettingsTest, SizTags) {
  // A read reply is the echoed index, status 0 and six MAC bytes. A wrong echo or a missing MAC is
  // an ack error that clears the tag, and a MAC one byte short is a format error. A write sends
  // the index and MAC; a wrong echo is an ack error and a lone status byte an ack format error.
  // Lower-case text goes out as its bytes and stays as typed. Indexes 8 and -1 log a bare "error."
  // with no progress text and send nothing.
  RunCases({
      {.name = "first tag",
       .operation = "GetSizTag",
       .request = {{0x0801, {0x00}}},
       .replies = {WithMac({0x00, 0x00})},
       .log = "Getting SIZ_1...   success.\r\n",
       .after = {{ctl::kSizTag1, kMac}}},
      {.name = "wrong echo",
       .operation = "GetSizTag",
       .before = {{ctl::kSizTag1, std::string("111111111111")}},
       .request = {{0x0801, {0x00}}},
       .replies = {WithMac({0x01, 0x00})},
       .log = "Getting SIZ_1...   ack error.\r\n",
       .after = {{ctl::kSizTag1, std::string()}}},
      {.name = "echo and status only",
       .operation = "GetSizTag",
       .index = 7,
       .request = {{0x0801, {0x07}}},
       .replies = {{0x07, 0x00}},
       .log = "Getting SIZ_8...   ack error.\r\n",
       .after = {{ctl::kSizTag1 + 28, std::string()}}},
      {.name = "one MAC byte short",
       .operation = "GetSizTag",
       .index = 3,
       .request = {{0x0801, {0x03}}},
       .replies = {{0x03, 0x00, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5}},
       .log = "Getting SIZ_4...   error (data format).\r\n"},
      {.name = "lower-case text goes out as its bytes",
       .operation = "SetSizTag",
       .index = 7,
       .before = {{ctl::kSizTag1 + 28, std::string("a1b2c3d4e5f6")}},
       .request = {{0x0800, WithMac({0x07})}},
       .replies = {{0x07, 0x00}},
       .log = "Setting SIZ_8...   success.\r\n",
       .after = {{ctl::kSizTag1 + 28, std::string("a1b2c3d4e5f6")}}},
      {.name = "wrong echo",
       .operation = "SetSizTag",
       .index = 2,
       .before = {{ctl::kSizTag1 + 8, kMac}},
       .request = {{0x0800, WithMac({0x02})}},
       .replies = {{0x03, 0x00}},
       .log = "Setting SIZ_3...   ack error.\r\n"},
      {.name = "status alone",
       .operation = "SetSizTag",
       .index = 2,
       .before = {{ctl::kSizTag1 + 8, kMac}},
       .request = {{0x0800, WithMac({0x02})}},
       .replies = {{0x00}},
       .log = "Setting SIZ_3...   error (ack format).\r\n"},
      {.name = "11 characters",
       .operation = "SetSizTag",
       .index = 7,
       .before = {{ctl::kSizTag1 + 28, std::string("A1B2C3D4E5F")}},
       .request = std::nullopt,
       .log = "Setting SIZ_8...   error (wrong data length).\r\n"},
      {.name = "empty",
       .operation = "SetSizTag",
       .request = std::nullopt,
       .log = "Setting SIZ_1...   error.\r\n"},
      {.name = "a G inside",
       .operation = "SetSizTag",
       .before = {{ctl::kSizTag1, std::string("12345G789ABC")}},
       .request = std::nullopt,
       .log = "Setting SIZ_1...   error (data conversion).\r\n"},
      {.name = "a 0x prefix",
       .operation = "SetSizTag",
       .before = {{ctl::kSizTag1, std::string("0x1234567890")}},
       .request = std::nullopt,
       .log = "Setting SIZ_1...   error (data conversion).\r\n"},
      {.name = "no ninth tag",
       .operation = "GetSizTag",
       .index = 8,
       .request = std::nullopt,
       .log = "error.\r\n"},
      {.name = "no tag -1",
       .operation = "SetSizTag",
       .index = -1,
       .before = {{ctl::kSizTag1, kMac}},
       .request = std::nullopt,
       .log = "error.\r\n"},
  });
}

// Setting sends the byte of the chosen row: row 1 sends 0x7F, row 128 sends 0x00 and row 10 sends
// 0x76 (118). Row 0, the blank row, and -1 send nothing.
TEST_F(BleSettingsTest, SizRssi) {
  // A read reply is status 0 and one byte, turned into a row as above. A status byte alone, or a
  // third byte, clears the list to -1.
  RunCases({
      {.name = "127 dB",
       .operation = "SetSizRssi",
       .before = {{ctl::kSizRssi, 1}},
       .request = {{0x0802, {0x7F}}},
       .replies = {{0x00}},
       .log = "Setting SIZ rssi...   success.\r\n"},
      {.name = "0 dB",
       .operation = "SetSizRssi",
       .before = {{ctl::kSizRssi, 128}},
       .request = {{0x0802, {0x00}}},
       .replies = {{0x00}},
       .log = "Setting SIZ rssi...   success.\r\n"},
      {.name = "-128 dB",
       .operation = "SetSizRssi",
       .before = {{ctl::kSizRssi, 256}},
       .request = {{0x0802, {0x80}}},
       .replies = {{0x00}},
       .log = "Setting SIZ rssi...   success.\r\n"},
      {.name = "refused",
       .operation = "SetSizRssi",
       .before = {{ctl::kSizRssi, 10}},
       .request = {{0x0802, {0x76}}},
       .replies = {{0x01}},
       .log = "Setting SIZ rssi...   ack error.\r\n"},
      {.name = "blank row",
       .operation = "SetSizRssi",
       .before = {{ctl::kSizRssi, 0}},
       .request = std::nullopt,
       .log = "Setting SIZ rssi...   error.\r\n"},
      {.name = "no row",
       .operation = "SetSizRssi",
       .before = {{ctl::kSizRssi, -1}},
       .request = std::nullopt,
       .log = "Setting SIZ rssi...   error.\r\n"},
      {.name = "-75 dB",
       .operation = "GetSizRssi",
       .request = {{0x0803, {}}},
       .replies = {{0x00, 0xB5}},
       .log = "Getting SIZ rssi...   success.\r\n",
       .after = {{ctl::kSizRssi, 203}}},
      {.name = "127 dB",
       .operation = "GetSizRssi",
       .request = {{0x0803, {}}},
       .replies = {{0x00, 0x7F}},
       .log = "Getting SIZ rssi...   success.\r\n",
       .after = {{ctl::kSizRssi, 1}}},
      {.name = "-128 dB",
       .operation = "GetSizRssi",
       .request = {{0x0803, {}}},
       .replies = {{0x00, 0x80}},
       .log = "Getting SIZ rssi...   success.\r\n",
       .after = {{ctl::kSizRssi, 256}}},
      {.name = "status alone",
       .operation = "GetSizRssi",
       .before = {{ctl::kSizRssi, 5}},
       .request = {{0x0803, {}}},
       .replies = {{0x00}},
       .log = "Getting SIZ rssi...   ack error.\r\n",
       .after = {{ctl::kSizRssi, -1}}},
      {.name = "three bytes",
       .operation = "GetSizRssi",
       .request = {{0x0803, {}}},
       .replies = {{0x00, 0x10, 0x00}},
       .log = "Getting SIZ rssi...   error (data format).\r\n",
       .after = {{ctl::kSizRssi, -1}}},
  });
}

// The bracelet type row is the type byte itself: row 5 goes out as 0x05, and reply type 5 selects
// row 5. A write sends type, MAC and period and expects a single status byte. The MAC length is
// checked before the type range, and the type range before MAC conversion.
TEST_F(BleSettingsTest, Bracelet) {
  // A bracelet of type 5 with period 15, matching the reply WithMac({0x00, 0x05}, {0x0F}).
  const std::vector<ControlState> filled{{ctl::kBraceletMac, kMac},
                                         {ctl::kBraceletType, 5},
                                         {ctl::kBraceletPeriod, std::string("15")}};
  // What a failed read leaves: no MAC, no type and no period.
  const std::vector<ControlState> reset{{ctl::kBraceletMac, std::string()},
                                        {ctl::kBraceletType, -1},
                                        {ctl::kBraceletPeriod, std::string()}};
  // Appends the changes to filled, so each write case names only the controls it alters.
  const auto with = [&](std::vector<ControlState> changes) {
    std::vector<ControlState> states = filled;
    states.insert(states.end(), changes.begin(), changes.end());
    return states;
  };
  // A read reply is status, type, MAC and period: nine bytes. Period 0 passes, but type 4 or
  // period 61 (0x3D) is out of range. Any failure resets all three controls, status 1 and a reply
  // missing its period byte included.
  RunCases({
      {.name = "paired",
       .operation = "GetBracelet",
       .request = {{0x0805, {}}},
       .replies = {WithMac({0x00, 0x05}, {0x0F})},
       .log = "Getting bracelet...   success.\r\n",
       .after = filled},
      {.name = "period 0 passes",
       .operation = "GetBracelet",
       .request = {{0x0805, {}}},
       .replies = {WithMac({0x00, 0x05}, {0x00})},
       .log = "Getting bracelet...   success.\r\n",
       .after = {{ctl::kBraceletPeriod, std::string("0")}}},
      {.name = "type 4",
       .operation = "GetBracelet",
       .before = filled,
       .request = {{0x0805, {}}},
       .replies = {WithMac({0x00, 0x04}, {0x0F})},
       .log = "Getting bracelet...   error (data is out of range).\r\n",
       .after = reset},
      {.name = "period 61",
       .operation = "GetBracelet",
       .before = filled,
       .request = {{0x0805, {}}},
       .replies = {WithMac({0x00, 0x05}, {0x3D})},
       .log = "Getting bracelet...   error (data is out of range).\r\n",
       .after = reset},
      {.name = "status alone",
       .operation = "GetBracelet",
       .before = filled,
       .request = {{0x0805, {}}},
       .replies = {{0x00}},
       .log = "Getting bracelet...   ack error.\r\n",
       .after = reset},
      {.name = "refused",
       .operation = "GetBracelet",
       .request = {{0x0805, {}}},
       .replies = {WithMac({0x01, 0x05}, {0x0F})},
       .log = "Getting bracelet...   ack error.\r\n",
       .after = reset},
      {.name = "eight bytes",
       .operation = "GetBracelet",
       .request = {{0x0805, {}}},
       .replies = {WithMac({0x00, 0x05})},
       .log = "Getting bracelet...   error (data format).\r\n",
       .after = reset},

      {.name = "type 5, period 15",
       .operation = "SetBracelet",
       .before = filled,
       .request = {{0x0804, WithMac({0x05}, {0x0F})}},
       .replies = {{0x00}},
       .log = "Setting bracelet...   success.\r\n",
       .after = filled},
      {.name = "period 0",
       .operation = "SetBracelet",
       .before = with({{ctl::kBraceletPeriod, std::string("0")}}),
       .request = {{0x0804, WithMac({0x05}, {0x00})}},
       .replies = {{0x00}},
       .log = "Setting bracelet...   success.\r\n"},
      {.name = "two-byte reply",
       .operation = "SetBracelet",
       .before = filled,
       .request = {{0x0804, WithMac({0x05}, {0x0F})}},
       .replies = {{0x00, 0x00}},
       .log = "Setting bracelet...   error (ack format).\r\n"},
      // The checks in their order; each case fails one check and would fail
      // the later ones too.
      {.name = "empty MAC",
       .operation = "SetBracelet",
       .before = with({{ctl::kBraceletMac, std::string()}, {ctl::kBraceletType, -1}}),
       .request = std::nullopt,
       .log = "Setting bracelet...   error.\r\n"},
      {.name = "no type",
       .operation = "SetBracelet",
       .before = with({{ctl::kBraceletType, -1}, {ctl::kBraceletMac, std::string("A1")}}),
       .request = std::nullopt,
       .log = "Setting bracelet...   error.\r\n"},
      {.name = "empty period",
       .operation = "SetBracelet",
       .before =
           with({{ctl::kBraceletPeriod, std::string()}, {ctl::kBraceletMac, std::string("A1")}}),
       .request = std::nullopt,
       .log = "Setting bracelet...   error.\r\n"},
      {.name = "short MAC before a wrong type",
       .operation = "SetBracelet",
       .before = with({{ctl::kBraceletMac, std::string("A1B2C3D4E5F")}, {ctl::kBraceletType, 4}}),
       .request = std::nullopt,
       .log = "Setting bracelet...   error (wrong data length).\r\n"},
      {.name = "wrong type before a bad MAC",
       .operation = "SetBracelet",
       .before = with({{ctl::kBraceletType, 4}, {ctl::kBraceletMac, std::string("0x1234567890")}}),
       .request = std::nullopt,
       .log = "Setting bracelet...   error (data is out of range).\r\n"},
      {.name = "negative period",
       .operation = "SetBracelet",
       .before = with({{ctl::kBraceletPeriod, std::string("-1")}}),
       .request = std::nullopt,
       .log = "Setting bracelet...   error (data is out of range).\r\n"},
      {.name = "a G inside the MAC",
       .operation = "SetBracelet",
       .before = with({{ctl::kBraceletMac, std::string("12345G789ABC")}}),
       .request = std::nullopt,
       .log = "Setting bracelet...   error (data conversion).\r\n"},
  });
}

// The namespace is exactly 20 characters both ways. A write sends them as plain bytes with no
// status; 19 characters is a length error and an empty text a bare error. A read reply is status 0
// and 20 characters, and a shorter one is a format error that clears the control.
TEST_F(BleSettingsTest, NamespaceAndScanTime) {
  // 20 characters; ns.substr(1) drops one to make the 19-character case.
  const std::string ns = "0123456789ABCDEF0123";
  // On reads the scan time is one byte after the status; 8 passes, but 9 is out of range and
  // clears the text. A write sends the number as one byte, 0 included, while -1 is out of range
  // and an empty text is a bare error.
  RunCases({
      {.name = "20 characters as typed",
       .operation = "SetBleNamespace",
       .before = {{ctl::kBleNamespace, ns}},
       .request = {{0x0806, Ascii(ns)}},
       .replies = {{0x00}},
       .log = "Setting BLE namespace...   success.\r\n"},
      {.name = "19 characters",
       .operation = "SetBleNamespace",
       .before = {{ctl::kBleNamespace, ns.substr(1)}},
       .request = std::nullopt,
       .log = "Setting BLE namespace...   error (wrong data length).\r\n"},
      {.name = "empty",
       .operation = "SetBleNamespace",
       .request = std::nullopt,
       .log = "Setting BLE namespace...   error.\r\n"},
      {.name = "20 characters",
       .operation = "GetBleNamespace",
       .request = {{0x0807, {}}},
       .replies = {StatusAnd(ns)},
       .log = "Getting BLE namespace...   success.\r\n",
       .after = {{ctl::kBleNamespace, ns}}},
      {.name = "a shorter text",
       .operation = "GetBleNamespace",
       .before = {{ctl::kBleNamespace, ns}},
       .request = {{0x0807, {}}},
       .replies = {{0x00, '0', '1', '2'}},
       .log = "Getting BLE namespace...   error (data format).\r\n",
       .after = {{ctl::kBleNamespace, std::string()}}},
      {.name = "status alone",
       .operation = "GetBleNamespace",
       .request = {{0x0807, {}}},
       .replies = {{0x00}},
       .log = "Getting BLE namespace...   ack error.\r\n",
       .after = {{ctl::kBleNamespace, std::string()}}},

      {.name = "8 s",
       .operation = "GetBlePeriod",
       .request = {{0x0809, {}}},
       .replies = {{0x00, 0x08}},
       .log = "Getting BLE period...   success.\r\n",
       .after = {{ctl::kBleScanTime, std::string("8")}}},
      {.name = "9 s",
       .operation = "GetBlePeriod",
       .before = {{ctl::kBleScanTime, std::string("3")}},
       .request = {{0x0809, {}}},
       .replies = {{0x00, 0x09}},
       .log = "Getting BLE period...   error (data is out of range).\r\n",
       .after = {{ctl::kBleScanTime, std::string()}}},
      {.name = "0 s",
       .operation = "SetBleScanTime",
       .before = {{ctl::kBleScanTime, std::string("0")}},
       .request = {{0x0808, {0x00}}},
       .replies = {{0x00}},
       .log = "Setting BLE scan time...   success.\r\n"},
      {.name = "negative",
       .operation = "SetBleScanTime",
       .before = {{ctl::kBleScanTime, std::string("-1")}},
       .request = std::nullopt,
       .log = "Setting BLE scan time...   error (data is out of range).\r\n"},
      {.name = "empty",
       .operation = "SetBleScanTime",
       .request = std::nullopt,
       .log = "Setting BLE scan time...   error.\r\n"},
  });
}

}  // namespace
}  // namespace tarvo::protocol::testing
