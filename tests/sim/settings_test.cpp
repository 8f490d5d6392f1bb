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

struct RoundTrip {
  CommandCode setCode;
  Bytes setData;
  Bytes setReply;  // the echo, if any, and status 0
  CommandCode getCode;
  Bytes getRequest;
  Frames getReply;
};

Bytes Repeat(std::uint8_t byte, std::size_t n) {
  return Bytes(n, byte);
}

const Bytes kMac{0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6};

// One row per Set code of the device. Each value differs from the default.
std::vector<RoundTrip> RoundTrips() {
  return {
      {0x0008, {1}, {0}, 0x0009, {}, {{0, 1}}},
      {0x0006, {0x80, 0x00, 0x40, 0x01}, {0}, 0x0007, {}, {{0, 0x80, 0x00, 0x40, 0x01}}},
      {0x0100,
       Concat({1}, Text("+12345678901")),
       {1, 0},
       0x0101,
       {1},
       {Concat({1, 0}, Text("+12345678901"))}},
      {0x0102, {0, 5}, {0, 0}, 0x0103, {0}, {{0, 0, 5}}},
      {0x0104, {0}, {0}, 0x0105, {}, {{0, 0}}},
      {0x0203, {0}, {0}, 0x0204, {}, {{0, 0}}},
      {0x0205, {0x00, 0xB4}, {0}, 0x0206, {}, {{0, 0x00, 0xB4}}},
      {0x0209,
       Text("broker.example.org"),
       {0},
       0x020A,
       {},
       {Concat({0}, Text("broker.example.org"))}},
      {0x020B, {}, {0}, 0x020C, {}, {{0}}},
      {0x020D, Repeat('p', 31), {0}, 0x020E, {}, {Concat({0}, Repeat('p', 31))}},
      {0x020F, {0x01, 0x00}, {0}, 0x0210, {}, {{0, 0x01, 0x00}}},
      {0x0211,
       Concat({1}, Text("site/7/up")),
       {1, 0},
       0x0212,
       {1},
       {Concat({1, 0}, Text("site/7/up"))}},
      {0x0302, Repeat('A', 63), {0}, 0x0303, {}, {Concat({0}, Repeat('A', 63))}},
      {0x0500, {0}, {0}, 0x0501, {}, {{0, 0}}},
      {0x0502, Text("0123456789abcdef"), {0}, 0x0503, {}, {Concat({0}, Text("0123456789abcdef"))}},
      {0x0504, Text("FEDCBA9876543210"), {0}, 0x0505, {}, {Concat({0}, Text("FEDCBA9876543210"))}},
      {0x0506, Repeat('C', 32), {0}, 0x0507, {}, {Concat({0}, Repeat('C', 32))}},
      {0x0508, {0}, {0}, 0x0509, {}, {{0, 0}}},
      {0x050A, {1}, {0}, 0x050B, {}, {{0, 1}}},
      {0x050C, {1, 0x00, 0xB4}, {0}, 0x050D, {}, {{0, 1, 0x00, 0xB4}}},
      {0x0600, {1}, {0}, 0x0601, {}, {{0, 1}}},
      {0x0700, {1}, {0}, 0x0701, {}, {{0, 1}}},
      {0x0702, Text("Lab net"), {0}, 0x0703, {}, {Concat({0}, Text("Lab net"))}},
      {0x0704, Repeat('w', 60), {0}, 0x0705, {}, {Concat({0}, Repeat('w', 60))}},
      {0x0800, Concat({7}, kMac), {7, 0}, 0x0801, {7}, {Concat({7, 0}, kMac)}},
      {0x0802, {0x80}, {0}, 0x0803, {}, {{0, 0x80}}},
      {0x0804,
       Concat(Concat({5}, kMac), {0}),
       {0},
       0x0805,
       {},
       {Concat(Concat({0, 5}, kMac), {0})}},
      {0x0806,
       Text("ABCDEF0123456789ABCD"),
       {0},
       0x0807,
       {},
       {Concat({0}, Text("ABCDEF0123456789ABCD"))}},
      {0x0808, {0}, {0}, 0x0809, {}, {{0, 0}}},
      // A new gas analyzer (another model) replaces the paired one; the token
      // stays and still comes last.
      {0x0A00,
       {3, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 30},
       {0},
       0x0A01,
       {},
       {{1, 3, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 30},
        {0, 1, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 1}}},
      {0x0A02,
       {1, 1, 0, 0, 0xEA, 0x60, 0, 1, 0xD4, 0xC0, 0, 0, 0, 0, 0, 0x09, 0x27, 0xC0},
       {0},
       0x0A03,
       {},
       {{0, 1, 1, 0, 0, 0xEA, 0x60, 0, 1, 0xD4, 0xC0, 0, 0, 0, 0, 0, 0x09, 0x27, 0xC0}}},
      {0x0A04, {1, 15}, {0}, 0x0A05, {}, {{0, 1, 15}}},
      {0x0A06, {1, 5}, {0}, 0x0A07, {}, {{0, 1, 5}}},
      {0x0C00, {1}, {0}, 0x0C01, {}, {{0, 1}}},
  };
}

TEST(SimSettings, RoundTripTableCoversEverySetCode) {
  std::set<CommandCode> expected{0x050C, 0x0804, 0x0A00, 0x0A02, 0x0A04, 0x0A06};
  for (const SettingRow& row : SettingRows()) {
    if (row.setCode) expected.insert(*row.setCode);
  }
  std::set<CommandCode> covered;
  for (const RoundTrip& t : RoundTrips()) covered.insert(t.setCode);
  EXPECT_EQ(covered, expected);
}

TEST(SimSettings, EveryGetReturnsWhatItsSetStoredAlsoAfterARestart) {
  ScratchDir dir;
  SimulatorOptions options;
  options.statePath = dir.path() / "device.json";
  {
    auto sim = StartSim(options);
    ASSERT_TRUE(sim);
    SimClient client(sim->portPath());
    for (const RoundTrip& t : RoundTrips()) {
      SCOPED_TRACE(::testing::Message() << "set code 0x" << std::hex << t.setCode);
      const Frames before = client.AskAll(t.getCode, t.getRequest);
      ASSERT_NE(before, t.getReply) << "the row must change the value";
      EXPECT_EQ(client.Ask(t.setCode, t.setData), t.setReply);
      EXPECT_EQ(client.AskAll(t.getCode, t.getRequest), t.getReply);
    }
  }
  auto restarted = StartSim(options);
  ASSERT_TRUE(restarted);
  SimClient client(restarted->portPath());
  for (const RoundTrip& t : RoundTrips()) {
    SCOPED_TRACE(::testing::Message() << "after restart, get code 0x" << std::hex << t.getCode);
    EXPECT_EQ(client.AskAll(t.getCode, t.getRequest), t.getReply);
  }
}

struct Refusal {
  const char* what;
  CommandCode code;
  Bytes data;
  Bytes reply;
};

TEST(SimSettings, RefusedSetsAnswerNonZeroAndStoreNothing) {
  const std::vector<Refusal> refusals{
      {"flag 2", 0x0008, {2}, {kOutOfRange}},
      {"flag without data", 0x0008, {}, {kWrongLength}},
      {"flag with two bytes", 0x0008, {1, 1}, {kWrongLength}},
      {"button index 2", 0x0100, {2, '1'}, {2, kBadIndex}},
      {"button number of 31", 0x0100, Concat({0}, Repeat('1', 31)), {0, kWrongLength}},
      {"indexed set without index", 0x0100, {}, {kWrongLength}},
      {"volume 6", 0x0102, {0, 6}, {0, kOutOfRange}},
      {"volume without value", 0x0102, {1}, {1, kWrongLength}},
      {"mic gain 6", 0x0104, {6}, {kOutOfRange}},
      {"data period 9", 0x0205, {0, 9}, {kOutOfRange}},
      {"data period 181", 0x0205, {0, 181}, {kOutOfRange}},
      {"data period in one byte", 0x0205, {60}, {kWrongLength}},
      {"user name of 32", 0x020B, Repeat('u', 32), {kWrongLength}},
      {"topic of 31", 0x0211, Concat({1}, Repeat('t', 31)), {1, kWrongLength}},
      {"APN not ASCII", 0x0302, {'c', 'a', 'f', 0xE9}, {kOutOfRange}},
      {"APN with a zero", 0x0302, {'a', 0, 'b'}, {kOutOfRange}},
      {"DEV_EUI of 15", 0x0502, Repeat('1', 15), {kWrongLength}},
      {"DEV_EUI of 17", 0x0502, Repeat('1', 17), {kWrongLength}},
      {"APP_EUI not hex", 0x0504, Text("0123456789ABCDEG"), {kOutOfRange}},
      {"APP_KEY of 31", 0x0506, Repeat('A', 31), {kWrongLength}},
      {"band 2", 0x0508, {2}, {kOutOfRange}},
      {"hop on without period", 0x050C, {1}, {kWrongLength}},
      {"hop period 9", 0x050C, {1, 0, 9}, {kOutOfRange}},
      {"hop period 181", 0x050C, {1, 0, 181}, {kOutOfRange}},
      {"hop off with period", 0x050C, {0, 0, 60}, {kWrongLength}},
      {"PPE tag 8", 0x0800, Concat({8}, kMac), {8, kBadIndex}},
      {"PPE tag MAC of 5", 0x0800, {0, 1, 2, 3, 4, 5}, {0, kWrongLength}},
      {"bracelet type 4", 0x0804, Concat(Concat({4}, kMac), {15}), {kOutOfRange}},
      {"bracelet period 61", 0x0804, Concat(Concat({5}, kMac), {61}), {kOutOfRange}},
      {"bracelet of 7 bytes", 0x0804, Concat({5}, kMac), {kWrongLength}},
      {"namespace of 19", 0x0806, Repeat('0', 19), {kWrongLength}},
      {"scan time 9", 0x0808, {9}, {kOutOfRange}},
      {"aux type 2", 0x0A00, Concat(Concat({2}, kMac), {1}), {kOutOfRange}},
      {"aux type 6", 0x0A00, Concat(Concat({6}, kMac), {1}), {kOutOfRange}},
      {"gas analyzer period 61", 0x0A00, Concat(Concat({4}, kMac), {61}), {kOutOfRange}},
      {"token value 2", 0x0A00, Concat(Concat({1}, kMac), {2}), {kOutOfRange}},
      {"aux of 7 bytes", 0x0A00, Concat({0}, kMac), {kWrongLength}},
      {"T1 7200001 ms",
       0x0A02,
       {1, 0, 0x00, 0x6D, 0xDD, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {kOutOfRange}},
      {"T 600001 ms",
       0x0A02,
       {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x09, 0x27, 0xC1},
       {kOutOfRange}},
      {"horizontal 2",
       0x0A02,
       {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       {kOutOfRange}},
      {"immobility of 17 bytes", 0x0A02, Repeat(0, 17), {kWrongLength}},
      {"immobility on without times", 0x0A02, {1}, {kWrongLength}},
      {"shock 0", 0x0A04, {1, 0}, {kOutOfRange}},
      {"shock 16", 0x0A04, {1, 16}, {kOutOfRange}},
      {"free fall 6", 0x0A06, {1, 6}, {kOutOfRange}},
      {"log flags of 3 bytes", 0x0006, {0, 0, 1}, {kWrongLength}},
      {"GNSS flag 5", 0x0C00, {5}, {kOutOfRange}},
      {"the XNB ID has no Set", 0x0602, Text("1"), {kUnknownCommand}},
  };
  ScratchDir dir;
  SimulatorOptions options;
  options.statePath = dir.path() / "device.json";
  auto sim = StartSim(options);
  ASSERT_TRUE(sim);
  const nlohmann::json before = StateToJson(sim->State());
  SimClient client(sim->portPath());
  for (const Refusal& r : refusals) {
    EXPECT_EQ(client.Ask(r.code, r.data), r.reply) << r.what;
  }
  EXPECT_EQ(StateToJson(sim->State()), before);
  EXPECT_FALSE(std::filesystem::exists(options.statePath)) << "nothing was accepted";
}

TEST(SimSettings, SwitchingAnEventOffKeepsItsValues) {
  auto sim = StartSim();
  ASSERT_TRUE(sim);
  SimClient client(sim->portPath());
  const auto hop = client.Ask(0x050D);
  const auto immobility = client.Ask(0x0A03);
  for (CommandCode set : {0x050C, 0x0A02, 0x0A04, 0x0A06}) {
    EXPECT_EQ(client.Ask(set, {0}), Bytes{0});
  }
  ASSERT_TRUE(hop && immobility);
  Bytes hopOff = *hop;
  hopOff[1] = 0;
  Bytes immobilityOff = *immobility;
  immobilityOff[1] = 0;
  EXPECT_EQ(client.Ask(0x050D), hopOff);
  EXPECT_EQ(client.Ask(0x0A03), immobilityOff);
  EXPECT_EQ(client.Ask(0x0A05), (Bytes{0, 0, 8}));
  EXPECT_EQ(client.Ask(0x0A07), (Bytes{0, 0, 2}));
}

TEST(SimSettings, ReadOnlyValuesVersionsTestsAndUnknownCodes) {
  auto sim = StartSim();
  ASSERT_TRUE(sim);
  SimClient client(sim->portPath());
  EXPECT_EQ(client.Ask(0x0200), Concat({0}, Text("TV0123456")));
  EXPECT_EQ(client.Ask(0x0300), Concat({0}, Text("356938035643809")));
  EXPECT_EQ(client.Ask(0x0301), Concat({0}, Text("250011234567890")));
  EXPECT_EQ(client.Ask(0x0603), Concat({0}, Text("XNB0A1B2C3")));
  // Module 0 is the firmware; every module the about box asks for answers.
  EXPECT_EQ(client.Ask(cmd::kGetVersion, {0}), Concat({0, 0}, Text("4.3.7")));
  for (std::uint8_t module : kVersionModules) {
    const auto reply = client.Ask(cmd::kGetVersion, {module});
    ASSERT_TRUE(reply) << int(module);
    EXPECT_GE(reply->size(), 3u);
    EXPECT_EQ((*reply)[0], module);
    EXPECT_EQ((*reply)[1], kAccepted);
  }
  EXPECT_EQ(client.Ask(cmd::kGetVersion, {2}), (Bytes{2, kBadIndex}));
  EXPECT_EQ(client.Ask(cmd::kGetVersion, {}), Bytes{kWrongLength});
  EXPECT_EQ(client.Ask(0x0101, {2}), (Bytes{2, kBadIndex}));
  EXPECT_EQ(client.Ask(0x0303, {1}), Bytes{kWrongLength}) << "a Get carries no data";
  EXPECT_EQ(client.Ask(0x0003, {1}), Bytes{kAccepted}) << "the LED test has no echo";
  EXPECT_EQ(client.Ask(0x0003, {2}), Bytes{kOutOfRange});
  EXPECT_EQ(client.Ask(0x0004), Bytes{kAccepted});
  EXPECT_EQ(client.Ask(0x0005), Bytes{kAccepted});
  EXPECT_EQ(client.Ask(cmd::kDisconnect), Bytes{kAccepted});
  for (CommandCode unknown : {0x0400, 0x0201, 0x0B00, 0xFFFF}) {
    EXPECT_EQ(client.Ask(unknown), Bytes{kUnknownCommand}) << std::hex << unknown;
  }
}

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
  sim->UpdateState([](DeviceState& s) { s.auxDevices.clear(); });
  EXPECT_EQ(client.AskAll(cmd::kGetBleAuxData), Frames{{0}}) << "nothing paired: status alone";
  // Pairing onto an empty list adds; a second token replaces the first.
  const Bytes token{1, 1, 1, 1, 1, 1, 1, 0};
  EXPECT_EQ(client.Ask(cmd::kSetAuxDevice, token), Bytes{0});
  EXPECT_EQ(client.Ask(cmd::kSetAuxDevice, {1, 2, 2, 2, 2, 2, 2, 1}), Bytes{0});
  EXPECT_EQ(client.AskAll(cmd::kGetBleAuxData), (Frames{{0, 1, 2, 2, 2, 2, 2, 2, 1}}));
}

TEST(SimSettings, BadStateFilesAreRefusedAndLeftAlone) {
  ScratchDir dir;
  const auto path = dir.path() / "device.json";
  for (const char* text : {"{not json", R"({"volumes": [9, 3]})", R"({"loraDevEui": "12"})",
                           R"({"noSuchSetting": 1})", R"({"bracelet": {"type": 5}})", "[]"}) {
    { std::ofstream(path) << text; }
    SimulatorOptions options;
    options.statePath = path;
    std::string error;
    EXPECT_FALSE(Simulator::Start(options, error)) << text;
    EXPECT_FALSE(error.empty());
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  }
}

TEST(SimSettings, DefaultsSurviveTheStateFileUnchanged) {
  ScratchDir dir;
  const auto path = dir.path() / "device.json";
  const auto saved = SaveStateFile(path, DefaultDeviceState());
  ASSERT_TRUE(saved) << saved.error();
  const auto loaded = LoadStateFile(path);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_TRUE(loaded->existed);
  EXPECT_EQ(StateToJson(loaded->state), StateToJson(DefaultDeviceState()));
}

}  // namespace
}  // namespace tarvo::sim::testing
