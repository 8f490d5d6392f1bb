// Auxiliary devices: the multi-frame read, the two writes, the cache and its
// display on a type list's selection change.
#include "protocol/aux_devices.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "operation_table.h"
#include "protocol/control_ids.h"
#include "protocol/operation_registry.h"

namespace tarvo::protocol::testing {
namespace {

using AuxDevicesTest = OperationTableTest;

// Device addresses as they go on the wire. The read tests expect each one shown as twelve
// upper-case hex digits in byte order, so kMacD comes back as "0A0B0C0D0E0F" with its leading
// zeros kept.
const Bytes kMacA{0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6};
const Bytes kMacC{0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6};
const Bytes kMacD{0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};

// One frame: status/more flag, device type, MAC, value.
Bytes Entry(std::uint8_t status, std::uint8_t type, const Bytes& mac, std::uint8_t value) {
  // Nine bytes: 1 status, 1 type, 6 MAC and 1 value. In these tests status 1 announces another
  // frame and 0 ends the read; status 2 gives "ack error 1", and the "five bytes" case shows that
  // a shorter frame is a format error.
  Bytes frame{status, type};
  frame.insert(frame.end(), mac.begin(), mac.end());
  frame.push_back(value);
  return frame;
}

// A write request: type, MAC, value.
Bytes Write(std::uint8_t type, const Bytes& mac, std::uint8_t value) {
  // Eight bytes: the frame layout without its status byte. Both SetGasAnalyzerData and
  // SetTokenData send this under request code 0x0A00.
  Bytes request{type};
  request.insert(request.end(), mac.begin(), mac.end());
  request.push_back(value);
  return request;
}

// Every aux control is set to something, so a case that starts from here shows which controls a
// read clears.
const std::vector<ControlState> kAllFilled{
    {ctl::kGasAnalyzerMac, std::string("111111111111")},
    {ctl::kGasAnalyzerType, 2},
    {ctl::kGasAnalyzerPeriod, std::string("5")},
    {ctl::kTokenMac, std::string("222222222222")},
    {ctl::kTokenType, 1},
    {ctl::kTokenOnOff, std::string("1")},
};
// After a read that shows nothing, the texts are empty and both type lists have no selection (-1).
const std::vector<ControlState> kAllEmpty{
    {ctl::kGasAnalyzerMac, std::string()},
    {ctl::kGasAnalyzerType, -1},
    {ctl::kGasAnalyzerPeriod, std::string()},
    {ctl::kTokenMac, std::string()},
    {ctl::kTokenType, -1},
    {ctl::kTokenOnOff, std::string()},
};

// Logged as the read starts, with the outcome on the same line. Out-of-range messages for single
// devices go in between without ending the read, as the token on/off 2 case shows.
const std::string kProgress = "Getting ble aux data...   ";
const std::string kGasOutOfRange = "\r\n   GAS ANALYZER error (data is out of range).\r\n";
const std::string kTokenOutOfRange = "\r\n   TOKEN error (data is out of range).\r\n";

// All 256 type bytes are tried. Only 0, 3, 4 and 5 (gas analyzers) and 1 (token) have a slot, and
// for gas analyzers GasAnalyzerTypeForRow undoes the mapping.
TEST(AuxDeviceTypes, GasAnalyzerRowsAndTypeBytesMapBothWays) {
  int named = 0;
  for (int type = 0; type < 256; ++type) {
    const auto slot = AuxDeviceSlotForType(static_cast<std::uint8_t>(type));
    if (!slot) continue;
    ++named;
    if (slot->kind == AuxDeviceKind::kToken) {
      EXPECT_EQ(type, 1);
      EXPECT_EQ(slot->row, 1);
    } else {
      EXPECT_EQ(GasAnalyzerTypeForRow(slot->row), type) << "type " << type;
    }
  }
  EXPECT_EQ(named, 5);  // 0, 3, 4, 5 and the token
  // Rows count from 1 in type order: row 1 is type 0 and row 4 is type 5, with rows 2 and 3 being
  // types 3 and 4 in the read tests. Row 0 is the blank row and has no type, like -1 and 5.
  EXPECT_EQ(GasAnalyzerTypeForRow(1), 0);
  EXPECT_EQ(GasAnalyzerTypeForRow(4), 5);
  for (int row : {-1, 0, 5}) EXPECT_EQ(GasAnalyzerTypeForRow(row), std::nullopt) << row;
}

// The cache is indexed by row minus one, so gasAnalyzers[1] is the record for row 2. Showing a
// record writes its MAC and value into the text controls, and a row whose record is empty clears
// them.
TEST(AuxDeviceTypes, PickingATypeRowShowsItsCacheRecord) {
  AuxDeviceCache cache;
  cache.gasAnalyzers[1] = {"0A0B0C0D0E0F", 2, "30"};
  cache.token = {"C1C2C3C4C5C6", 1, "0"};
  MemoryForm form;

  form.Select(ctl::kGasAnalyzerType, 2);
  ShowAuxDeviceRecord(form, cache, ctl::kGasAnalyzerType);
  EXPECT_EQ(form.Text(ctl::kGasAnalyzerMac), "0A0B0C0D0E0F");
  EXPECT_EQ(form.Text(ctl::kGasAnalyzerPeriod), "30");

  form.Select(ctl::kGasAnalyzerType, 1);  // a model never read
  ShowAuxDeviceRecord(form, cache, ctl::kGasAnalyzerType);
  EXPECT_EQ(form.Text(ctl::kGasAnalyzerMac), "");
  EXPECT_EQ(form.Text(ctl::kGasAnalyzerPeriod), "");
  // The never-read model stays selected; only the blank row below resets the selection to -1.
  EXPECT_EQ(form.Selection(ctl::kGasAnalyzerType), 1);

  // Row 2 fills the fields first, so the blank row has something to clear.
  form.Select(ctl::kGasAnalyzerType, 2);
  ShowAuxDeviceRecord(form, cache, ctl::kGasAnalyzerType);
  form.Select(ctl::kGasAnalyzerType, 0);  // the blank row clears the selection
  ShowAuxDeviceRecord(form, cache, ctl::kGasAnalyzerType);
  EXPECT_EQ(form.Text(ctl::kGasAnalyzerMac), "");
  EXPECT_EQ(form.Text(ctl::kGasAnalyzerPeriod), "");
  EXPECT_EQ(form.Selection(ctl::kGasAnalyzerType), -1);

  // The token list works the same way, from cache.token.
  form.Select(ctl::kTokenType, 1);
  ShowAuxDeviceRecord(form, cache, ctl::kTokenType);
  EXPECT_EQ(form.Text(ctl::kTokenMac), "C1C2C3C4C5C6");
  EXPECT_EQ(form.Text(ctl::kTokenOnOff), "0");
}

// Status 1 in the first frame asks for a second. Type 0 lands in row 1 and type 1 in the token's
// row 1, with values shown in decimal, so period 15 appears as "15".
TEST_F(AuxDevicesTest, ReadTwoDevices) {
  RunCase({.name = "gas analyzer then token",
           .operation = "GetBleAuxData",
           .request = {{0x0A01, {}}},
           .replies = {Entry(1, 0, kMacA, 15), Entry(0, 1, kMacC, 1)},
           .log = kProgress + "success.\r\n",
           .after = {{ctl::kGasAnalyzerType, 1},
                     {ctl::kGasAnalyzerMac, std::string("A1B2C3D4E5F6")},
                     {ctl::kGasAnalyzerPeriod, std::string("15")},
                     {ctl::kTokenType, 1},
                     {ctl::kTokenMac, std::string("C1C2C3C4C5C6")},
                     {ctl::kTokenOnOff, std::string("1")}}});
  // The read also fills the cache record of each device it shows, row included.
  EXPECT_EQ(auxDevices.gasAnalyzers[0].macText, "A1B2C3D4E5F6");
  EXPECT_EQ(auxDevices.gasAnalyzers[0].row, 1u);
  EXPECT_EQ(auxDevices.gasAnalyzers[0].valueText, "15");
  EXPECT_EQ(auxDevices.token.macText, "C1C2C3C4C5C6");
  EXPECT_EQ(auxDevices.token.row, 1u);
  EXPECT_EQ(auxDevices.token.valueText, "1");
}

// Types 0, 3 and 5 fill records 0, 1 and 3. The type 5 frame has value 0, so that device is not in
// use, and the controls keep row 2 from the type 3 frame with period 20.
TEST_F(AuxDevicesTest, ReadEveryModelIntoItsOwnRecord) {
  // The last model in use is the one left in the controls.
  RunCase({.name = "three gas analyzers",
           .operation = "GetBleAuxData",
           .request = {{0x0A01, {}}},
           .replies = {Entry(1, 0, kMacA, 10), Entry(1, 3, kMacD, 20), Entry(0, 5, kMacC, 0)},
           .log = kProgress + "success.\r\n",
           .after = {{ctl::kGasAnalyzerType, 2},
                     {ctl::kGasAnalyzerMac, std::string("0A0B0C0D0E0F")},
                     {ctl::kGasAnalyzerPeriod, std::string("20")}}});
  EXPECT_EQ(auxDevices.gasAnalyzers[0].valueText, "10");
  EXPECT_EQ(auxDevices.gasAnalyzers[1].macText, "0A0B0C0D0E0F");
  EXPECT_EQ(auxDevices.gasAnalyzers[1].row, 2u);
  EXPECT_EQ(auxDevices.gasAnalyzers[1].valueText, "20");
  // Type 4 never came, so record 2 stays empty.
  EXPECT_EQ(auxDevices.gasAnalyzers[2].valueText, "");
  EXPECT_EQ(auxDevices.gasAnalyzers[3].macText, "C1C2C3C4C5C6");
  EXPECT_EQ(auxDevices.gasAnalyzers[3].row, 4u);
  EXPECT_EQ(auxDevices.gasAnalyzers[3].valueText, "0");
}

// Value 0 marks a device as not in use. The type 4 frame is cached in record 2 as row 3, yet every
// control is cleared, even the ones filled before the read.
TEST_F(AuxDevicesTest, DeviceNotInUseIsCachedButNotShown) {
  RunCase({.name = "Vuvir, value 0",
           .operation = "GetBleAuxData",
           .before = kAllFilled,
           .request = {{0x0A01, {}}},
           .replies = {Entry(0, 4, kMacA, 0)},
           .log = kProgress + "success.\r\n",
           .after = kAllEmpty});
  EXPECT_EQ(auxDevices.gasAnalyzers[2].macText, "A1B2C3D4E5F6");
  EXPECT_EQ(auxDevices.gasAnalyzers[2].row, 3u);
  EXPECT_EQ(auxDevices.gasAnalyzers[2].valueText, "0");

  // Picking its row afterwards brings the cached record into view.
  form.Select(ctl::kGasAnalyzerType, 3);
  ShowAuxDeviceRecord(form, auxDevices, ctl::kGasAnalyzerType);
  EXPECT_EQ(form.Text(ctl::kGasAnalyzerMac), "A1B2C3D4E5F6");
  EXPECT_EQ(form.Text(ctl::kGasAnalyzerPeriod), "0");
}

// A lone status byte 0 means no devices; the read still succeeds and clears the controls. Frames
// whose type has no slot, here 2 and 7, are dropped with no message. A token on/off of 2 logs the
// token error and leaves the token list at -1, but the gas analyzer frame after it is still shown.
TEST_F(AuxDevicesTest, ReadOutcomes) {
  // Failures end the read. A lone status 1 gives "ack error 2", status 2 gives "ack error 1", a
  // short frame gives "error (data format)", and a first reply under another code gives "cmd
  // sending error". When a later frame fails, whether by format, by code ("ack error 3") or by a
  // length byte claiming more than it carries, the devices taken from earlier frames stay shown.
  RunCases({
      {.name = "no device",
       .operation = "GetBleAuxData",
       .before = kAllFilled,
       .request = {{0x0A01, {}}},
       .replies = {{0x00}},
       .log = kProgress + "success.\r\n",
       .after = kAllEmpty},
      {.name = "types 2 and 7 are skipped silently",
       .operation = "GetBleAuxData",
       .request = {{0x0A01, {}}},
       .replies = {Entry(1, 2, kMacA, 5), Entry(0, 7, kMacA, 5)},
       .log = kProgress + "success.\r\n",
       .after = kAllEmpty},
      {.name = "token on/off 2, then a gas analyzer",
       .operation = "GetBleAuxData",
       .request = {{0x0A01, {}}},
       .replies = {Entry(1, 1, kMacC, 2), Entry(0, 0, kMacA, 60)},
       .log = kProgress + kTokenOutOfRange + "success.\r\n",
       .after = {{ctl::kTokenType, -1},
                 {ctl::kGasAnalyzerType, 1},
                 {ctl::kGasAnalyzerPeriod, std::string("60")}}},
      {.name = "status alone announcing more",
       .operation = "GetBleAuxData",
       .request = {{0x0A01, {}}},
       .replies = {{0x01}},
       .log = kProgress + "ack error 2.\r\n",
       .after = kAllEmpty},
      {.name = "status 2",
       .operation = "GetBleAuxData",
       .request = {{0x0A01, {}}},
       .replies = {Entry(2, 0, kMacA, 5)},
       .log = kProgress + "ack error 1.\r\n",
       .after = kAllEmpty},
      {.name = "five bytes",
       .operation = "GetBleAuxData",
       .request = {{0x0A01, {}}},
       .replies = {{0x00, 0x00, 0xA1, 0xB2, 0xC3}},
       .log = kProgress + "error (data format).\r\n",
       .after = kAllEmpty},
      {.name = "another code",
       .operation = "GetBleAuxData",
       .request = {{0x0A01, {}}},
       .replies = {{0x00}},
       .log = kProgress + "cmd sending error.\r\n",
       .after = kAllEmpty,
       .replyCode = 0x0A02},
      // Entries taken before the failure stay.
      {.name = "a bad second frame",
       .operation = "GetBleAuxData",
       .request = {{0x0A01, {}}},
       .replies = {Entry(1, 1, kMacC, 1), {0x00, 0x00, 0x00}},
       .log = kProgress + "error (data format).\r\n",
       .after = {{ctl::kTokenType, 1}, {ctl::kTokenMac, std::string("C1C2C3C4C5C6")}}},
      {.name = "a second frame with another code",
       .operation = "GetBleAuxData",
       .request = {{0x0A01, {}}},
       .replies = {Entry(1, 1, kMacC, 1)},
       .log = kProgress + "ack error 3.\r\n",
       .after = {{ctl::kTokenType, 1}},
       .replyCode = std::nullopt,
       .rawMessages = {{0x0A, 0x02, 0x00, 0x01, 0x00}}},
      {.name = "a second frame whose length byte claims too much",
       .operation = "GetBleAuxData",
       .request = {{0x0A01, {}}},
       .replies = {Entry(1, 1, kMacC, 1)},
       .log = kProgress + "error (data format).\r\n",
       .after = {{ctl::kTokenType, 1}},
       .replyCode = std::nullopt,
       .rawMessages = {{0x0A, 0x01, 0x00, 0x09, 0x00}}},
  });
}

// The wait for a frame that never comes, shortened from its 10 s.
TEST_F(AuxDevicesTest, AnnouncedFrameNeverComes) {
  // The lambda ignores the code, so every reply wait in this case lasts 200 ms.
  ctx.replyTimeoutMs = [](CommandCode) -> std::uint32_t { return 200; };
  // Period 61 is out of range: it is logged and the device is neither shown nor cached. The
  // announced second frame is then waited for in vain, which ends with "ack error 3".
  RunCase({.name = "period 61, then silence",
           .operation = "GetBleAuxData",
           .request = {{0x0A01, {}}},
           .replies = {Entry(1, 0, kMacA, 61)},
           .log = kProgress + kGasOutOfRange + "ack error 3.\r\n",
           .after = kAllEmpty});
  // The rejected value never reaches the cache.
  EXPECT_EQ(auxDevices.gasAnalyzers[0].valueText, "");
}

// A device that announces one more frame for ever is read no further than
// any device could pair. The watchdog only keeps a failure from hanging.
TEST_F(AuxDevicesTest, EndlessFramesEndAtTheirBound) {
  // Shared by the peer thread, the watchdog and this thread. It is set only after the read
  // returns, to stop the other two.
  std::atomic<bool> stop{false};
  // The peer answers the one request with the same token frame, status 1, over and over, so every
  // frame announces another.
  peer.Run([&](tarvo::testing::PeerIO& io) {
    io.ReadRequest();
    const Bytes frame = tarvo::testing::PeerIO::ReplyFrame(0x0A01, Entry(1, 1, kMacC, 1));
    while (!stop) io.Send(frame);
  });
  // 500 steps of 10 ms give the read about 5 s before the watchdog cancels it.
  std::thread watchdog([&] {
    for (int i = 0; i < 500 && !stop; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Cancelling lets a read that ignores its bound return, so the test fails instead of hanging.
    if (!stop) channel.RequestCancel();
  });
  // Runs the read on this thread, at index 0, while the peer keeps sending.
  FindOperation("GetBleAuxData")->run(ctx, 0);
  // Taken as soon as the read returns and before stop is set, so it tells whether the watchdog had
  // to end the read.
  const bool cancelled = channel.CancelRequested();
  // stop ends both loops. Both threads are joined before any check, so neither outlives the
  // objects it uses.
  stop = true;
  watchdog.join();
  peer.Join();
  EXPECT_FALSE(cancelled) << "ended by the watchdog, not by its bound";
  // Reaching the bound is logged like an announced frame that never comes, and the token from the
  // frames already read stays shown.
  EXPECT_EQ(form.log(), kProgress + "ack error 3.\r\n");
  ExpectControl(form, {ctl::kTokenType, 1});
}

// A write sends the selected row's type byte (row 2 gives type 3) with the MAC and period. On
// success only valueText changes in the cache.
TEST_F(AuxDevicesTest, WriteGasAnalyzer) {
  // Records 0 and 3 and the token are known beforehand; record 1, the one written, and record 2
  // are empty.
  auxDevices.gasAnalyzers[0] = {"A1B2C3D4E5F6", 1, "15"};
  auxDevices.gasAnalyzers[3] = {"C1C2C3C4C5C6", 4, "5"};
  auxDevices.token = {"C1C2C3C4C5C6", 1, "1"};
  RunCase({.name = "BW Solo, 30 min",
           .operation = "SetGasAnalyzerData",
           .before = {{ctl::kGasAnalyzerType, 2},
                      {ctl::kGasAnalyzerMac, std::string("0A0B0C0D0E0F")},
                      {ctl::kGasAnalyzerPeriod, std::string("30")}},
           .request = {{0x0A00, Write(3, kMacD, 30)}},
           .replies = {{0x00}},
           .log = "Setting gas analyzer data...   success.\r\n"});
  // The written model is the one in use; the others known become "0".
  EXPECT_EQ(auxDevices.gasAnalyzers[0].valueText, "0");
  // The MAC of an existing record is kept.
  EXPECT_EQ(auxDevices.gasAnalyzers[0].macText, "A1B2C3D4E5F6");
  EXPECT_EQ(auxDevices.gasAnalyzers[1].valueText, "30");
  // The written record gets only its value: its MAC and row stay empty even though the write sent
  // a MAC.
  EXPECT_EQ(auxDevices.gasAnalyzers[1].macText, "");
  EXPECT_EQ(auxDevices.gasAnalyzers[1].row, 0u);
  // Record 2 was never known, so it is not set to "0".
  EXPECT_EQ(auxDevices.gasAnalyzers[2].valueText, "");
  EXPECT_EQ(auxDevices.gasAnalyzers[3].valueText, "0");
  // A gas analyzer write leaves the token record alone.
  EXPECT_EQ(auxDevices.token.valueText, "1");

  // A refused write and a write that is never sent leave the cache alone.
  const auto before = auxDevices;
  // Row 4 is type 5, so the request below carries 5.
  const std::vector<ControlState> valid{{ctl::kGasAnalyzerType, 4},
                                        {ctl::kGasAnalyzerMac, std::string("A1B2C3D4E5F6")},
                                        {ctl::kGasAnalyzerPeriod, std::string("60")}};
  // Appends the changes after the valid states, so a case names only the controls it alters.
  auto with = [&](std::vector<ControlState> changes) {
    auto states = valid;
    states.insert(states.end(), changes.begin(), changes.end());
    return states;
  };
  // A status 1 reply is an ack error and a two-byte reply an ack format error. Row 1 with period 0
  // passes the checks and sends type 0. The check cases send nothing and fail in this order: empty
  // MAC, missing type, empty period, MAC length other than 12, negative period, then a MAC that is
  // not hex. Every case but the last also carries a second fault for a later check.
  RunCases({
      {.name = "refused",
       .operation = "SetGasAnalyzerData",
       .before = valid,
       .request = {{0x0A00, Write(5, kMacA, 60)}},
       .replies = {{0x01}},
       .log = "Setting gas analyzer data...   ack error.\r\n"},
      {.name = "first model, 0 passes",
       .operation = "SetGasAnalyzerData",
       .before = with({{ctl::kGasAnalyzerType, 1}, {ctl::kGasAnalyzerPeriod, std::string("0")}}),
       .request = {{0x0A00, Write(0, kMacA, 0)}},
       .replies = {{0x00, 0x00}},
       .log = "Setting gas analyzer data...   error (ack format).\r\n"},
      // The checks in their order.
      {.name = "empty MAC",
       .operation = "SetGasAnalyzerData",
       .before = with({{ctl::kGasAnalyzerMac, std::string()}, {ctl::kGasAnalyzerType, 0}}),
       .request = std::nullopt,
       .log = "Setting gas analyzer data...   error.\r\n"},
      {.name = "no type",
       .operation = "SetGasAnalyzerData",
       .before = with({{ctl::kGasAnalyzerType, -1}, {ctl::kGasAnalyzerPeriod, std::string()}}),
       .request = std::nullopt,
       .log = "Setting gas analyzer data...   error.\r\n"},
      {.name = "empty period",
       .operation = "SetGasAnalyzerData",
       .before = with(
           {{ctl::kGasAnalyzerPeriod, std::string()}, {ctl::kGasAnalyzerMac, std::string("A")}}),
       .request = std::nullopt,
       .log = "Setting gas analyzer data...   error.\r\n"},
      {.name = "11-character MAC",
       .operation = "SetGasAnalyzerData",
       .before = with({{ctl::kGasAnalyzerMac, std::string("A1B2C3D4E5F")},
                       {ctl::kGasAnalyzerPeriod, std::string("-1")}}),
       .request = std::nullopt,
       .log = "Setting gas analyzer data...   error (wrong data length).\r\n"},
      {.name = "negative period",
       .operation = "SetGasAnalyzerData",
       .before = with({{ctl::kGasAnalyzerPeriod, std::string("-1")},
                       {ctl::kGasAnalyzerMac, std::string("0x1234567890")}}),
       .request = std::nullopt,
       .log = "Setting gas analyzer data...   error (data is out of range).\r\n"},
      {.name = "a G inside the MAC",
       .operation = "SetGasAnalyzerData",
       .before = with({{ctl::kGasAnalyzerMac, std::string("12345G789ABC")}}),
       .request = std::nullopt,
       .log = "Setting gas analyzer data...   error (data conversion).\r\n"},
  });
  // Neither the refused write, nor the badly answered one, nor the checks that send nothing
  // changed any cached value.
  EXPECT_EQ(auxDevices.gasAnalyzers[0].valueText, before.gasAnalyzers[0].valueText);
  EXPECT_EQ(auxDevices.gasAnalyzers[1].valueText, before.gasAnalyzers[1].valueText);
  EXPECT_EQ(auxDevices.gasAnalyzers[3].valueText, before.gasAnalyzers[3].valueText);
}

// Row 1 is type 1, and on/off goes out as the value byte, 1 or 0.
TEST_F(AuxDevicesTest, WriteToken) {
  const std::vector<ControlState> valid{{ctl::kTokenType, 1},
                                        {ctl::kTokenMac, std::string("C1C2C3C4C5C6")},
                                        {ctl::kTokenOnOff, std::string("1")}};
  auto with = [&](std::vector<ControlState> changes) {
    auto states = valid;
    states.insert(states.end(), changes.begin(), changes.end());
    return states;
  };
  // Row 0, the blank row, counts as no type. An empty on/off stops the write with a bare error, -1
  // is out of range, and a 0x prefix fails conversion even though the MAC is 12 characters long.
  RunCases({
      {.name = "on",
       .operation = "SetTokenData",
       .before = valid,
       .request = {{0x0A00, Write(1, kMacC, 1)}},
       .replies = {{0x00}},
       .log = "Setting token data...   success.\r\n"},
      {.name = "off",
       .operation = "SetTokenData",
       .before = with({{ctl::kTokenOnOff, std::string("0")}}),
       .request = {{0x0A00, Write(1, kMacC, 0)}},
       .replies = {{0x00}},
       .log = "Setting token data...   success.\r\n"},
      {.name = "no type",
       .operation = "SetTokenData",
       .before = with({{ctl::kTokenType, 0}}),
       .request = std::nullopt,
       .log = "Setting token data...   error.\r\n"},
      {.name = "empty on/off",
       .operation = "SetTokenData",
       .before = with({{ctl::kTokenOnOff, std::string()}}),
       .request = std::nullopt,
       .log = "Setting token data...   error.\r\n"},
      {.name = "negative on/off",
       .operation = "SetTokenData",
       .before = with({{ctl::kTokenOnOff, std::string("-1")}}),
       .request = std::nullopt,
       .log = "Setting token data...   error (data is out of range).\r\n"},
      {.name = "a 0x prefix",
       .operation = "SetTokenData",
       .before = with({{ctl::kTokenMac, std::string("0x1234567890")}}),
       .request = std::nullopt,
       .log = "Setting token data...   error (data conversion).\r\n"},
  });
  // After all cases, the two successes included, the token record is still empty: a token write
  // does not fill the cache.
  EXPECT_EQ(auxDevices.token.valueText, "");
  EXPECT_EQ(auxDevices.token.macText, "");
}

}  // namespace
}  // namespace tarvo::protocol::testing
