// WiFi, XNB, GNSS and the hardware tests.
#include "operation_table.h"
#include "protocol/control_ids.h"

namespace tarvo::protocol::testing {
namespace {

using RadioSettingsTest = OperationTableTest;

// The rows show how replies are judged. 00 05 on the WiFi flag read counts as success and ticks
// the box. A three-byte reply to the same read is a data format error. A first byte of 01 logs an
// ack error. An empty password still sends the request, with no data, while a 60-character one
// goes out byte for byte. A two-byte answer to a GNSS flag write is an ack format error. XNB
// enable, left unchecked, sends 00.
TEST_F(RadioSettingsTest, WifiXnbGnss) {
  RunCases({
      {.name = "00 05 ticks",
       .operation = "GetWifiEnableFlag",
       .request = {{0x0701, {}}},
       .replies = {{0x00, 0x05}},
       .log = "Getting WiFi enable flag...   success.\r\n",
       .after = {{ctl::kWifiEnableFlag, true}}},
      {.name = "three bytes",
       .operation = "GetWifiEnableFlag",
       .request = {{0x0701, {}}},
       .replies = {{0x00, 0x01, 0x00}},
       .log = "Getting WiFi enable flag...   error (data format).\r\n"},
      {.name = "SSID shown",
       .operation = "GetWifiSsid",
       .request = {{0x0703, {}}},
       .replies = {{0x00, 'O', 'f', 'f', 'i', 'c', 'e', '-', '5'}},
       .log = "Getting WiFi ssid...   success.\r\n",
       .after = {{ctl::kWifiSsid, std::string("Office-5")}}},
      {.name = "SSID refused",
       .operation = "GetWifiSsid",
       .request = {{0x0703, {}}},
       .replies = {{0x01}},
       .log = "Getting WiFi ssid...   ack error.\r\n"},
      {.name = "empty password",
       .operation = "SetWifiPwd",
       .request = {{0x0704, {}}},
       .replies = {{0x00}},
       .log = "Setting WiFi pwd...   success.\r\n"},
      {.name = "60-character password",
       .operation = "SetWifiPwd",
       .before = {{ctl::kWifiPwd, std::string(60, 'p')}},
       .request = {{0x0704, Bytes(60, 'p')}},
       .replies = {{0x00}},
       .log = "Setting WiFi pwd...   success.\r\n"},
      {.name = "GNSS always on, 00 00 reply",
       .operation = "SetGnssAlwaysFlag",
       .before = {{ctl::kGnssAlwaysFlag, true}},
       .request = {{0x0C00, {0x01}}},
       .replies = {{0x00, 0x00}},
       .log = "Setting GNSS always flag...   error (ack format).\r\n"},
      {.name = "XNB ID",
       .operation = "GetXnbId",
       .request = {{0x0603, {}}},
       .replies = {{0x00, 'X', '1'}},
       .log = "Getting XNB ID...   success.\r\n",
       .after = {{ctl::kXnbId, std::string("X1")}}},
      {.name = "XNB enable",
       .operation = "SetXnbEnableFlag",
       .request = {{0x0600, {0x00}}},
       .replies = {{0x00}},
       .log = "Setting XNB enable flag...   success.\r\n"},
  });
}

// The index picks the LED and travels as the single data byte: 0 logs green, 1 logs red. Index 2
// names no LED, so nothing is sent and the log stays empty. Unlike the GNSS write above, the red
// LED's two-byte answer logs a plain ack error.
TEST_F(RadioSettingsTest, HardwareTests) {
  RunCases({
      {.name = "green",
       .operation = "ToggleLed",
       .request = {{0x0003, {0x00}}},
       .replies = {{0x00}},
       .log = "Toggle green led...   success.\r\n"},
      {.name = "red answered with two bytes",
       .operation = "ToggleLed",
       .index = 1,
       .request = {{0x0003, {0x01}}},
       .replies = {{0x00, 0x00}},
       .log = "Toggle red led...   ack error.\r\n"},
      {.name = "voice refused",
       .operation = "SwitchOnVoice",
       .request = {{0x0004, {}}},
       .replies = {{0x01}},
       .log = "Switching on voice...   ack error.\r\n"},
      {.name = "vibro",
       .operation = "SwitchOnVibro",
       .request = {{0x0005, {}}},
       .replies = {{0x00}},
       .log = "Switching on vibro...   success.\r\n"},
      {.name = "no such LED",
       .operation = "ToggleLed",
       .index = 2,
       .request = std::nullopt,
       .log = ""},
  });
}

// These rows have no replies, so the peer sends only the raw message, with the request's code as
// its header. 03 03 00 05 00 61 claims five data bytes but carries two, and GetApn leaves the APN
// edit empty. 03 02 00 03 00 claims three but carries one. The vibro header 00 05 00 01 claims one
// byte and carries none, which logs an ack error rather than a format error.
TEST_F(RadioSettingsTest, ReplyClaimingMoreThanItsFrameIsAFormatError) {
  // The length byte promises more data bytes than the frame brought.
  RunCases({
      {.name = "Get",
       .operation = "GetApn",
       .request = {{0x0303, {}}},
       .log = "Getting APN...   error (data format).\r\n",
       .after = {{ctl::kApn, std::string()}},
       .replyCode = std::nullopt,
       .rawMessages = {{0x03, 0x03, 0x00, 0x05, 0x00, 0x61}}},
      {.name = "Set",
       .operation = "SetApn",
       .request = {{0x0302, {}}},
       .log = "Setting APN...   error (ack format).\r\n",
       .replyCode = std::nullopt,
       .rawMessages = {{0x03, 0x02, 0x00, 0x03, 0x00}}},
      {.name = "hardware test",
       .operation = "SwitchOnVibro",
       .request = {{0x0005, {}}},
       .log = "Switching on vibro...   ack error.\r\n",
       .replyCode = std::nullopt,
       .rawMessages = {{0x00, 0x05, 0x00, 0x01}}},
  });
}

}  // namespace
}  // namespace tarvo::protocol::testing
