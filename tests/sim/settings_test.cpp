// Every setting over a real pseudo-terminal: what a Set stores a Get returns,
// also after a restart from the state file; what the device refuses it does
// not store.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "sim/setting_rows.h"
#include "sim/state_file.h"
#include "sim/state_json.h"
#include "sim_client.h"

namespace tarvo::sim::testing {
namespace {

// Tests the simulator's settings over its port through SimClient. RoundTrips lists one Set per
// code together with the Get that reads it back. The first test checks that the table covers every
// Set code in SettingRows plus six codes named by hand. A second test runs each Set and Get, then
// starts a new simulator on the same state file and reads every value again. Further tests check
// that refused Sets change neither the state nor the file, that switching an event off keeps its
// values, the fixed values and version replies, the more flag on paired-device frames, that bad
// state files are refused untouched, and a save/load round trip of the defaults.
struct RoundTrip {
  CommandCode setCode;
  Bytes setData;
  Bytes setReply;  // the echo, if any, and status 0
  CommandCode getCode;
  Bytes getRequest;
  Frames getReply;
};

// Returns n copies of byte. It fills values that sit at a length limit, such as the 63-byte APN or
// the 31-byte password.
Bytes Repeat(std::uint8_t byte, std::size_t n) {
  return Bytes(n, byte);
}

// One MAC shared by the SIZ tag, the bracelet rows and the refusals.
const Bytes kMac{0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6};

// One row per Set code of the device. Each value differs from the default.
std::vector<RoundTrip> RoundTrips() {
  // Indexed Sets (button number, volume, topic, SIZ tag) start with the index, and their reply
  // echoes it before status 0. The matching Get sends that index, and its reply carries the echo,
  // then status 0, then the value. Other Gets send no data and reply with status 0 followed by the
  // value. The aux row expects two frames, whose first bytes 1 and 0 are the more flag.
  return {
      {.setCode = cmd::kSetMasterFlag,
       .setData = {1},
       .setReply = {0},
       .getCode = cmd::kGetMasterFlag,
       .getRequest = {},
       .getReply = {{0, 1}}},
      {.setCode = cmd::kSetLogFlags,
       .setData = {0x80, 0x00, 0x40, 0x01},
       .setReply = {0},
       .getCode = cmd::kGetLogFlags,
       .getRequest = {},
       .getReply = {{0, 0x80, 0x00, 0x40, 0x01}}},
      {.setCode = cmd::kSetButtonNumber,
       .setData = Concat({1}, Text("+12345678901")),
       .setReply = {1, 0},
       .getCode = cmd::kGetButtonNumber,
       .getRequest = {1},
       .getReply = {Concat({1, 0}, Text("+12345678901"))}},
      {.setCode = cmd::kSetVolume,
       .setData = {0, 5},
       .setReply = {0, 0},
       .getCode = cmd::kGetVolume,
       .getRequest = {0},
       .getReply = {{0, 0, 5}}},
      {.setCode = cmd::kSetMicGain,
       .setData = {0},
       .setReply = {0},
       .getCode = cmd::kGetMicGain,
       .getRequest = {},
       .getReply = {{0, 0}}},
      {.setCode = cmd::kSetServerAckFlag,
       .setData = {0},
       .setReply = {0},
       .getCode = cmd::kGetServerAckFlag,
       .getRequest = {},
       .getReply = {{0, 0}}},
      {.setCode = cmd::kSetDataPeriod,
       .setData = {0x00, 0xB4},
       .setReply = {0},
       .getCode = cmd::kGetDataPeriod,
       .getRequest = {},
       .getReply = {{0, 0x00, 0xB4}}},
      {.setCode = cmd::kSetMqttBroker,
       .setData = Text("broker.example.org"),
       .setReply = {0},
       .getCode = cmd::kGetMqttBroker,
       .getRequest = {},
       .getReply = {Concat({0}, Text("broker.example.org"))}},
      {.setCode = cmd::kSetMqttUsername,
       .setData = {},
       .setReply = {0},
       .getCode = cmd::kGetMqttUsername,
       .getRequest = {},
       .getReply = {{0}}},
      {.setCode = cmd::kSetMqttPassword,
       .setData = Repeat('p', 31),
       .setReply = {0},
       .getCode = cmd::kGetMqttPassword,
       .getRequest = {},
       .getReply = {Concat({0}, Repeat('p', 31))}},
      {.setCode = cmd::kSetMqttPort,
       .setData = {0x01, 0x00},
       .setReply = {0},
       .getCode = cmd::kGetMqttPort,
       .getRequest = {},
       .getReply = {{0, 0x01, 0x00}}},
      {.setCode = cmd::kSetMqttTopic,
       .setData = Concat({1}, Text("site/7/up")),
       .setReply = {1, 0},
       .getCode = cmd::kGetMqttTopic,
       .getRequest = {1},
       .getReply = {Concat({1, 0}, Text("site/7/up"))}},
      {.setCode = cmd::kSetApn,
       .setData = Repeat('A', 63),
       .setReply = {0},
       .getCode = cmd::kGetApn,
       .getRequest = {},
       .getReply = {Concat({0}, Repeat('A', 63))}},
      {.setCode = cmd::kSetLoraEnableFlag,
       .setData = {0},
       .setReply = {0},
       .getCode = cmd::kGetLoraEnableFlag,
       .getRequest = {},
       .getReply = {{0, 0}}},
      {.setCode = cmd::kSetLoraDevEui,
       .setData = Text("0123456789abcdef"),
       .setReply = {0},
       .getCode = cmd::kGetLoraDevEui,
       .getRequest = {},
       .getReply = {Concat({0}, Text("0123456789abcdef"))}},
      {.setCode = cmd::kSetLoraAppEui,
       .setData = Text("FEDCBA9876543210"),
       .setReply = {0},
       .getCode = cmd::kGetLoraAppEui,
       .getRequest = {},
       .getReply = {Concat({0}, Text("FEDCBA9876543210"))}},
      {.setCode = cmd::kSetLoraAppKey,
       .setData = Repeat('C', 32),
       .setReply = {0},
       .getCode = cmd::kGetLoraAppKey,
       .getRequest = {},
       .getReply = {Concat({0}, Repeat('C', 32))}},
      {.setCode = cmd::kSetLoraBand,
       .setData = {0},
       .setReply = {0},
       .getCode = cmd::kGetLoraBand,
       .getRequest = {},
       .getReply = {{0, 0}}},
      {.setCode = cmd::kSetLoraServerAckFlag,
       .setData = {1},
       .setReply = {0},
       .getCode = cmd::kGetLoraServerAckFlag,
       .getRequest = {},
       .getReply = {{0, 1}}},
      {.setCode = cmd::kSetLoraHopData,
       .setData = {1, 0x00, 0xB4},
       .setReply = {0},
       .getCode = cmd::kGetLoraHopData,
       .getRequest = {},
       .getReply = {{0, 1, 0x00, 0xB4}}},
      {.setCode = cmd::kSetXnbEnableFlag,
       .setData = {1},
       .setReply = {0},
       .getCode = cmd::kGetXnbEnableFlag,
       .getRequest = {},
       .getReply = {{0, 1}}},
      {.setCode = cmd::kSetWifiEnableFlag,
       .setData = {1},
       .setReply = {0},
       .getCode = cmd::kGetWifiEnableFlag,
       .getRequest = {},
       .getReply = {{0, 1}}},
      {.setCode = cmd::kSetWifiSsid,
       .setData = Text("Lab net"),
       .setReply = {0},
       .getCode = cmd::kGetWifiSsid,
       .getRequest = {},
       .getReply = {Concat({0}, Text("Lab net"))}},
      {.setCode = cmd::kSetWifiPwd,
       .setData = Repeat('w', 60),
       .setReply = {0},
       .getCode = cmd::kGetWifiPwd,
       .getRequest = {},
       .getReply = {Concat({0}, Repeat('w', 60))}},
      {.setCode = cmd::kSetSizTag,
       .setData = Concat({7}, kMac),
       .setReply = {7, 0},
       .getCode = cmd::kGetSizTag,
       .getRequest = {7},
       .getReply = {Concat({7, 0}, kMac)}},
      {.setCode = cmd::kSetSizRssi,
       .setData = {0x80},
       .setReply = {0},
       .getCode = cmd::kGetSizRssi,
       .getRequest = {},
       .getReply = {{0, 0x80}}},
      {.setCode = cmd::kSetBracelet,
       .setData = Concat(Concat({5}, kMac), {0}),
       .setReply = {0},
       .getCode = cmd::kGetBracelet,
       .getRequest = {},
       .getReply = {Concat(Concat({0, 5}, kMac), {0})}},
      {.setCode = cmd::kSetBleNamespace,
       .setData = Text("ABCDEF0123456789ABCD"),
       .setReply = {0},
       .getCode = cmd::kGetBleNamespace,
       .getRequest = {},
       .getReply = {Concat({0}, Text("ABCDEF0123456789ABCD"))}},
      {.setCode = cmd::kSetBleScanTime,
       .setData = {0},
       .setReply = {0},
       .getCode = cmd::kGetBlePeriod,
       .getRequest = {},
       .getReply = {{0, 0}}},
      // A new gas analyzer (another model) replaces the paired one; the token
      // stays and still comes last.
      {.setCode = cmd::kSetAuxDevice,
       .setData = {3, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 30},
       .setReply = {0},
       .getCode = cmd::kGetBleAuxData,
       .getRequest = {},
       .getReply = {{1, 3, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 30},
                    {0, 1, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 1}}},
      {.setCode = cmd::kSetImmobilitySettings,
       .setData = {1, 1, 0, 0, 0xEA, 0x60, 0, 1, 0xD4, 0xC0, 0, 0, 0, 0, 0, 0x09, 0x27, 0xC0},
       .setReply = {0},
       .getCode = cmd::kGetImmobilitySettings,
       .getRequest = {},
       .getReply = {{0, 1, 1, 0, 0, 0xEA, 0x60, 0, 1, 0xD4, 0xC0, 0, 0, 0, 0, 0, 0x09, 0x27,
                     0xC0}}},
      {.setCode = cmd::kSetShockSettings,
       .setData = {1, 15},
       .setReply = {0},
       .getCode = cmd::kGetShockSettings,
       .getRequest = {},
       .getReply = {{0, 1, 15}}},
      {.setCode = cmd::kSetFfallSettings,
       .setData = {1, 5},
       .setReply = {0},
       .getCode = cmd::kGetFfallSettings,
       .getRequest = {},
       .getReply = {{0, 1, 5}}},
      {.setCode = cmd::kSetGnssAlwaysFlag,
       .setData = {1},
       .setReply = {0},
       .getCode = cmd::kGetGnssAlwaysFlag,
       .getRequest = {},
       .getReply = {{0, 1}}},
  };
}

// A set stores each code once, so a code that is both listed here and in SettingRows counts once.
// Rows without a setCode are skipped.
TEST(SimSettings, RoundTripTableCoversEverySetCode) {
  std::set<CommandCode> expected{cmd::kSetLoraHopData,   cmd::kSetBracelet,
                                 cmd::kSetAuxDevice,     cmd::kSetImmobilitySettings,
                                 cmd::kSetShockSettings, cmd::kSetFfallSettings};
  for (const SettingRow& row : SettingRows()) {
    if (row.setCode) expected.insert(*row.setCode);
  }
  std::set<CommandCode> covered;
  for (const RoundTrip& t : RoundTrips()) covered.insert(t.setCode);
  // The sets must be equal, so both a missing row and a row for a code no longer present make this
  // fail.
  EXPECT_EQ(covered, expected);
}

// The first simulator lives only inside the block. The restarted one reads the same statePath and
// receives no Sets, so its values can only come from the file.
TEST(SimSettings, EveryGetReturnsWhatItsSetStoredAlsoAfterARestart) {
  TempFolder dir;
  SimulatorOptions options;
  options.statePath = dir.root() / "device.json";
  {
    auto sim = StartSim(options);
    ASSERT_TRUE(sim);
    SimClient client(sim->portPath());
    for (const RoundTrip& t : RoundTrips()) {
      SCOPED_TRACE(::testing::Message() << "set code 0x" << std::hex << t.setCode);
      const Frames before = client.AskAll(t.getCode, t.getRequest);
      // A row whose value equals the current one would pass the round trip without showing
      // anything. The ASSERT ends the whole test at the first such row.
      ASSERT_NE(before, t.getReply) << "the row must change the value";
      EXPECT_EQ(client.Ask(t.setCode, t.setData), t.setReply);
      EXPECT_EQ(client.AskAll(t.getCode, t.getRequest), t.getReply);
    }
  }
  auto restarted = StartSim(options);
  ASSERT_TRUE(restarted);
  SimClient client(restarted->portPath());
  // Only Gets are sent after the restart, so any matching reply came from the state file.
  for (const RoundTrip& t : RoundTrips()) {
    SCOPED_TRACE(::testing::Message() << "after restart, get code 0x" << std::hex << t.getCode);
    EXPECT_EQ(client.AskAll(t.getCode, t.getRequest), t.getReply);
  }
}

// One Set the device must refuse: its code, its data, and the expected reply.
struct Refusal {
  const char* what;
  CommandCode code;
  Bytes data;
  Bytes reply;
};

// Indexed Sets whose index could be read echo it before the error, as with button index 2 giving
// {2, kBadIndex}. Without an index there is nothing to echo, so the reply is the error code alone.
// Hop off with a period and immobility on without times are refused as wrong length, so the data
// length has to match the flag.
TEST(SimSettings, RefusedSetsAnswerNonZeroAndStoreNothing) {
  const std::vector<Refusal> refusals{
      {.what = "flag 2", .code = cmd::kSetMasterFlag, .data = {2}, .reply = {kOutOfRange}},
      {.what = "flag without data",
       .code = cmd::kSetMasterFlag,
       .data = {},
       .reply = {kWrongLength}},
      {.what = "flag with two bytes",
       .code = cmd::kSetMasterFlag,
       .data = {1, 1},
       .reply = {kWrongLength}},
      {.what = "button index 2",
       .code = cmd::kSetButtonNumber,
       .data = {2, '1'},
       .reply = {2, kBadIndex}},
      {.what = "button number of 31",
       .code = cmd::kSetButtonNumber,
       .data = Concat({0}, Repeat('1', 31)),
       .reply = {0, kWrongLength}},
      {.what = "indexed set without index",
       .code = cmd::kSetButtonNumber,
       .data = {},
       .reply = {kWrongLength}},
      {.what = "volume 6", .code = cmd::kSetVolume, .data = {0, 6}, .reply = {0, kOutOfRange}},
      {.what = "volume without value",
       .code = cmd::kSetVolume,
       .data = {1},
       .reply = {1, kWrongLength}},
      {.what = "mic gain 6", .code = cmd::kSetMicGain, .data = {6}, .reply = {kOutOfRange}},
      {.what = "data period 9",
       .code = cmd::kSetDataPeriod,
       .data = {0, 9},
       .reply = {kOutOfRange}},
      {.what = "data period 181",
       .code = cmd::kSetDataPeriod,
       .data = {0, 181},
       .reply = {kOutOfRange}},
      {.what = "data period in one byte",
       .code = cmd::kSetDataPeriod,
       .data = {60},
       .reply = {kWrongLength}},
      {.what = "user name of 32",
       .code = cmd::kSetMqttUsername,
       .data = Repeat('u', 32),
       .reply = {kWrongLength}},
      {.what = "topic of 31",
       .code = cmd::kSetMqttTopic,
       .data = Concat({1}, Repeat('t', 31)),
       .reply = {1, kWrongLength}},
      {.what = "APN not ASCII",
       .code = cmd::kSetApn,
       .data = {'c', 'a', 'f', 0xE9},
       .reply = {kOutOfRange}},
      {.what = "APN with a zero",
       .code = cmd::kSetApn,
       .data = {'a', 0, 'b'},
       .reply = {kOutOfRange}},
      {.what = "DEV_EUI of 15",
       .code = cmd::kSetLoraDevEui,
       .data = Repeat('1', 15),
       .reply = {kWrongLength}},
      {.what = "DEV_EUI of 17",
       .code = cmd::kSetLoraDevEui,
       .data = Repeat('1', 17),
       .reply = {kWrongLength}},
      {.what = "APP_EUI not hex",
       .code = cmd::kSetLoraAppEui,
       .data = Text("0123456789ABCDEG"),
       .reply = {kOutOfRange}},
      {.what = "APP_KEY of 31",
       .code = cmd::kSetLoraAppKey,
       .data = Repeat('A', 31),
       .reply = {kWrongLength}},
      {.what = "band 2", .code = cmd::kSetLoraBand, .data = {2}, .reply = {kOutOfRange}},
      {.what = "hop on without period",
       .code = cmd::kSetLoraHopData,
       .data = {1},
       .reply = {kWrongLength}},
      {.what = "hop period 9",
       .code = cmd::kSetLoraHopData,
       .data = {1, 0, 9},
       .reply = {kOutOfRange}},
      {.what = "hop period 181",
       .code = cmd::kSetLoraHopData,
       .data = {1, 0, 181},
       .reply = {kOutOfRange}},
      {.what = "hop off with period",
       .code = cmd::kSetLoraHopData,
       .data = {0, 0, 60},
       .reply = {kWrongLength}},
      {.what = "PPE tag 8",
       .code = cmd::kSetSizTag,
       .data = Concat({8}, kMac),
       .reply = {8, kBadIndex}},
      {.what = "PPE tag MAC of 5",
       .code = cmd::kSetSizTag,
       .data = {0, 1, 2, 3, 4, 5},
       .reply = {0, kWrongLength}},
      {.what = "bracelet type 4",
       .code = cmd::kSetBracelet,
       .data = Concat(Concat({4}, kMac), {15}),
       .reply = {kOutOfRange}},
      {.what = "bracelet period 61",
       .code = cmd::kSetBracelet,
       .data = Concat(Concat({5}, kMac), {61}),
       .reply = {kOutOfRange}},
      {.what = "bracelet of 7 bytes",
       .code = cmd::kSetBracelet,
       .data = Concat({5}, kMac),
       .reply = {kWrongLength}},
      {.what = "namespace of 19",
       .code = cmd::kSetBleNamespace,
       .data = Repeat('0', 19),
       .reply = {kWrongLength}},
      {.what = "scan time 9", .code = cmd::kSetBleScanTime, .data = {9}, .reply = {kOutOfRange}},
      {.what = "aux type 2",
       .code = cmd::kSetAuxDevice,
       .data = Concat(Concat({2}, kMac), {1}),
       .reply = {kOutOfRange}},
      {.what = "aux type 6",
       .code = cmd::kSetAuxDevice,
       .data = Concat(Concat({6}, kMac), {1}),
       .reply = {kOutOfRange}},
      {.what = "gas analyzer period 61",
       .code = cmd::kSetAuxDevice,
       .data = Concat(Concat({4}, kMac), {61}),
       .reply = {kOutOfRange}},
      {.what = "token value 2",
       .code = cmd::kSetAuxDevice,
       .data = Concat(Concat({1}, kMac), {2}),
       .reply = {kOutOfRange}},
      {.what = "aux of 7 bytes",
       .code = cmd::kSetAuxDevice,
       .data = Concat({0}, kMac),
       .reply = {kWrongLength}},
      {.what = "T1 7200001 ms",
       .code = cmd::kSetImmobilitySettings,
       .data = {1, 0, 0x00, 0x6D, 0xDD, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       .reply = {kOutOfRange}},
      {.what = "T 600001 ms",
       .code = cmd::kSetImmobilitySettings,
       .data = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x09, 0x27, 0xC1},
       .reply = {kOutOfRange}},
      {.what = "horizontal 2",
       .code = cmd::kSetImmobilitySettings,
       .data = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       .reply = {kOutOfRange}},
      {.what = "immobility of 17 bytes",
       .code = cmd::kSetImmobilitySettings,
       .data = Repeat(0, 17),
       .reply = {kWrongLength}},
      {.what = "immobility on without times",
       .code = cmd::kSetImmobilitySettings,
       .data = {1},
       .reply = {kWrongLength}},
      {.what = "shock 0", .code = cmd::kSetShockSettings, .data = {1, 0}, .reply = {kOutOfRange}},
      {.what = "shock 16", .code = cmd::kSetShockSettings, .data = {1, 16}, .reply = {kOutOfRange}},
      {.what = "free fall 6",
       .code = cmd::kSetFfallSettings,
       .data = {1, 6},
       .reply = {kOutOfRange}},
      {.what = "log flags of 3 bytes",
       .code = cmd::kSetLogFlags,
       .data = {0, 0, 1},
       .reply = {kWrongLength}},
      {.what = "GNSS flag 5", .code = cmd::kSetGnssAlwaysFlag, .data = {5}, .reply = {kOutOfRange}},
      {.what = "the XNB ID has no Set",
       .code = 0x0602,
       .data = Text("1"),
       .reply = {kUnknownCommand}},
  };
  // The state path is set, but none of these Sets is accepted, so the file should never be
  // created.
  TempFolder dir;
  SimulatorOptions options;
  options.statePath = dir.root() / "device.json";
  auto sim = StartSim(options);
  ASSERT_TRUE(sim);
  // The whole state is snapshotted as JSON, so a refused Set that changed any field would show up
  // in the comparison at the end.
  const nlohmann::json before = StateToJson(sim->State());
  SimClient client(sim->portPath());
  for (const Refusal& r : refusals) {
    EXPECT_EQ(client.Ask(r.code, r.data), r.reply) << r.what;
  }
  EXPECT_EQ(StateToJson(sim->State()), before);
  EXPECT_FALSE(std::filesystem::exists(options.statePath)) << "nothing was accepted";
}

// A single 0 byte is accepted as "off" for all four events. The Gets afterwards must differ from
// before only in their flag byte.
TEST(SimSettings, SwitchingAnEventOffKeepsItsValues) {
  auto sim = StartSim();
  ASSERT_TRUE(sim);
  SimClient client(sim->portPath());
  const auto hop = client.Ask(cmd::kGetLoraHopData);
  const auto immobility = client.Ask(cmd::kGetImmobilitySettings);
  for (CommandCode set : {cmd::kSetLoraHopData, cmd::kSetImmobilitySettings, cmd::kSetShockSettings,
                          cmd::kSetFfallSettings}) {
    EXPECT_EQ(client.Ask(set, {0}), Bytes{0});
  }
  // Ask returns an optional, which is checked only after the loop. Byte 0 is the status and byte 1
  // the on/off flag, so only byte 1 is cleared.
  ASSERT_TRUE(hop && immobility);
  Bytes hopOff = *hop;
  hopOff[1] = 0;
  Bytes immobilityOff = *immobility;
  immobilityOff[1] = 0;
  EXPECT_EQ(client.Ask(cmd::kGetLoraHopData), hopOff);
  EXPECT_EQ(client.Ask(cmd::kGetImmobilitySettings), immobilityOff);
  // The shock level 8 and the free-fall level 2 stay while their flags read 0.
  EXPECT_EQ(client.Ask(cmd::kGetShockSettings), (Bytes{0, 0, 8}));
  EXPECT_EQ(client.Ask(cmd::kGetFfallSettings), (Bytes{0, 0, 2}));
}

// Runs against a simulator with default state.
TEST(SimSettings, ReadOnlyValuesVersionsTestsAndUnknownCodes) {
  auto sim = StartSim();
  ASSERT_TRUE(sim);
  SimClient client(sim->portPath());
  EXPECT_EQ(client.Ask(cmd::kGetDeviceId), Concat({0}, Text("TV0123456")));
  EXPECT_EQ(client.Ask(cmd::kGetImei), Concat({0}, Text("356938035643809")));
  EXPECT_EQ(client.Ask(cmd::kGetImsi), Concat({0}, Text("250011234567890")));
  EXPECT_EQ(client.Ask(cmd::kGetXnbId), Concat({0}, Text("XNB0A1B2C3")));
  // Module 0 is the firmware; every module the about box asks for answers.
  EXPECT_EQ(client.Ask(cmd::kGetVersion, {0}), Concat({0, 0}, Text("4.3.7")));
  // Each version reply echoes the module, says kAccepted and carries at least one text byte.
  for (std::uint8_t module : kVersionModules) {
    const auto reply = client.Ask(cmd::kGetVersion, {module});
    ASSERT_TRUE(reply) << int(module);
    EXPECT_GE(reply->size(), 3u);
    EXPECT_EQ((*reply)[0], module);
    EXPECT_EQ((*reply)[1], kAccepted);
  }
  // Module 2 is not a version module, so it gets the bad-index reply with its echo. A version Get
  // with no module byte is wrong length.
  EXPECT_EQ(client.Ask(cmd::kGetVersion, {2}), (Bytes{2, kBadIndex}));
  EXPECT_EQ(client.Ask(cmd::kGetVersion, {}), Bytes{kWrongLength});
  EXPECT_EQ(client.Ask(cmd::kGetButtonNumber, {2}), (Bytes{2, kBadIndex}));
  // A Get that carries data is refused as wrong length.
  EXPECT_EQ(client.Ask(cmd::kGetApn, {1}), Bytes{kWrongLength}) << "a Get carries no data";
  // The LED test replies with the status alone, and refuses 2 as out of range.
  EXPECT_EQ(client.Ask(cmd::kToggleLed, {1}), Bytes{kAccepted}) << "the LED test has no echo";
  EXPECT_EQ(client.Ask(cmd::kToggleLed, {2}), Bytes{kOutOfRange});
  EXPECT_EQ(client.Ask(cmd::kSwitchOnVoice), Bytes{kAccepted});
  EXPECT_EQ(client.Ask(cmd::kSwitchOnVibro), Bytes{kAccepted});
  EXPECT_EQ(client.Ask(cmd::kDisconnect), Bytes{kAccepted});
  // Each of these codes, including 0xFFFF, gets kUnknownCommand.
  for (CommandCode unknown : {0x0400, 0x0201, 0x0B00, 0xFFFF}) {
    EXPECT_EQ(client.Ask(unknown), Bytes{kUnknownCommand}) << std::hex << unknown;
  }
}

// With three devices paired, each frame starts with the more flag: 1 while frames follow, 0 on the
// last. The rest of the frame is type, MAC and value.
TEST(SimSettings, PairedDeviceListFramesCarryTheMoreFlag) {
  SimulatorOptions options;
  options.state.auxDevices = {
      {0, {1, 2, 3, 4, 5, 6}, 15}, {4, {7, 7, 7, 7, 7, 7}, 0}, {1, {9, 9, 9, 9, 9, 9}, 1}};
  auto sim = StartSim(options);
  ASSERT_TRUE(sim);
  SimClient client(sim->portPath());
  EXPECT_EQ(client.AskAll(cmd::kGetBleAuxData), (Frames{{1, 0, 1, 2, 3, 4, 5, 6, 15},
                                                        {1, 4, 7, 7, 7, 7, 7, 7, 0},
                                                        {0, 1, 9, 9, 9, 9, 9, 9, 1}}));
  // The list is cleared directly in the state, without any Set.
  sim->UpdateState([](DeviceState& s) { s.auxDevices.clear(); });
  EXPECT_EQ(client.AskAll(cmd::kGetBleAuxData), Frames{{0}}) << "nothing paired: status alone";
  // Pairing onto an empty list adds; a second token replaces the first.
  const Bytes token{1, 1, 1, 1, 1, 1, 1, 0};
  // Pairing a token on the empty list adds it. The second token then replaces it, which leaves one
  // frame with the 2s.
  EXPECT_EQ(client.Ask(cmd::kSetAuxDevice, token), Bytes{0});
  EXPECT_EQ(client.Ask(cmd::kSetAuxDevice, {1, 2, 2, 2, 2, 2, 2, 1}), Bytes{0});
  EXPECT_EQ(client.AskAll(cmd::kGetBleAuxData), (Frames{{0, 1, 2, 2, 2, 2, 2, 2, 1}}));
}

// The bad files are: malformed JSON, volume 9, a two-character DevEui, an unknown key, bracelet
// type 5, and a top-level array. Each must fail Start with a message and leave the file's bytes as
// they were.
TEST(SimSettings, BadStateFilesAreRefusedAndLeftAlone) {
  TempFolder dir;
  const auto path = dir.root() / "device.json";
  for (const char* text : {"{not json", R"({"volumes": [9, 3]})", R"({"loraDevEui": "12"})",
                           R"({"noSuchSetting": 1})", R"({"bracelet": {"type": 5}})", "[]"}) {
    { std::ofstream(path) << text; }
    SimulatorOptions options;
    options.statePath = path;
    std::string error;
    EXPECT_FALSE(Simulator::Start(options, error)) << text;
    EXPECT_FALSE(error.empty());
    // The whole file is read back to compare it byte for byte with what was written.
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  }
}

// Saves the default state, loads it back and compares both as JSON. existed shows that the load
// found the file.
TEST(SimSettings, DefaultsSurviveTheStateFileUnchanged) {
  TempFolder dir;
  const auto path = dir.root() / "device.json";
  const auto saved = SaveStateFile(path, DefaultDeviceState());
  ASSERT_TRUE(saved) << saved.error();
  const auto loaded = LoadStateFile(path);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_TRUE(loaded->existed);
  EXPECT_EQ(StateToJson(loaded->state), StateToJson(DefaultDeviceState()));
}

}  // namespace
}  // namespace tarvo::sim::testing
