// Against the simulated device: every Set followed by its Get brings back
// what was set, through the registry, as the window and the CLI call them.
#include <gtest/gtest.h>

#include "link/device_link.h"
#include "link/handshake.h"
#include "operation_table.h"
#include "protocol/aux_devices.h"
#include "protocol/bulk_sequences.h"
#include "protocol/control_ids.h"
#include "protocol/operation_registry.h"
#include "sim/simulator.h"
#include "support/device_context.h"

namespace tarvo::protocol::testing {
namespace {

// One Set and its Get run at the same index. The values are applied before the Set and expected in
// the controls after the Get.
struct RoundTrip {
  std::string set;
  std::string get;
  int index;
  std::vector<ControlState> values;
};

// Runs operations against the simulated device that SetUp starts, with the channel opened on the
// simulator's port.
class SimulatorRoundTrip : public ::testing::Test, protected tarvo::testing::DeviceContext {
 protected:
  void SetUp() override {
    std::string error;
    // Start takes empty options and fills `error` when it returns null, which the assertion below
    // reports.
    sim = sim::Simulator::Start({}, error);
    ASSERT_NE(sim, nullptr) << error;
    ASSERT_TRUE(channel.OpenPort(sim->portPath()));
  }

  // An unknown name records a failure and returns kNone without running anything, so the caller's
  // check on the outcome fails as well.
  Outcome Run(const std::string& name, int index) {
    const OperationEntry* op = FindOperation(name);
    EXPECT_NE(op, nullptr) << name;
    return op ? op->run(ctx, index) : Outcome::kNone;
  }

  // The form is replaced between the Set and the Get. The Get's controls can therefore only have
  // come from the device, and each failing outcome shows that step's log.
  void Check(const RoundTrip& trip) {
    SCOPED_TRACE(trip.set + " / " + trip.get);
    form = MemoryForm();
    for (const auto& state : trip.values) SetControl(form, state);
    EXPECT_EQ(Run(trip.set, trip.index), Outcome::kSuccess) << form.log();
    form = MemoryForm();
    EXPECT_EQ(Run(trip.get, trip.index), Outcome::kSuccess) << form.log();
    for (const auto& state : trip.values) ExpectControl(form, state);
  }

  std::unique_ptr<sim::Simulator> sim;
};

TEST_F(SimulatorRoundTrip, EverySettingComesBackAsSet) {
  // Sixteen hex characters for each EUI; the app key below is the same text twice, 32 characters.
  const std::string eui = "70B3D57ED0001234";
  // The APN appears twice, once with text and once empty, so an empty string must round-trip too.
  std::vector<RoundTrip> trips = {
      {.set = "SetButtonNumber",
       .get = "GetButtonNumber",
       .index = 0,
       .values = {{ctl::kGreenButtonNumber, std::string("+79161234567")}}},
      {.set = "SetButtonNumber",
       .get = "GetButtonNumber",
       .index = 1,
       .values = {{ctl::kRedButtonNumber, std::string("112")}}},
      {.set = "SetVolume",
       .get = "GetVolume",
       .index = 0,
       .values = {{ctl::kVoiceVolume, std::string("3")}}},
      {.set = "SetVolume",
       .get = "GetVolume",
       .index = 1,
       .values = {{ctl::kToneVolume, std::string("0")}}},
      {.set = "SetMicGain",
       .get = "GetMicGain",
       .index = 0,
       .values = {{ctl::kMicGain, std::string("4")}}},
      {.set = "SetApn",
       .get = "GetApn",
       .index = 0,
       .values = {{ctl::kApn, std::string("iot.example.net")}}},
      {.set = "SetApn", .get = "GetApn", .index = 0, .values = {{ctl::kApn, std::string()}}},
      {.set = "SetDataPeriod",
       .get = "GetDataPeriod",
       .index = 0,
       .values = {{ctl::kDataPeriod, std::string("125")}}},
      {.set = "SetMqttBroker",
       .get = "GetMqttBroker",
       .index = 0,
       .values = {{ctl::kMqttBroker, std::string("mqtt.example.org")}}},
      {.set = "SetMqttUsername",
       .get = "GetMqttUsername",
       .index = 0,
       .values = {{ctl::kMqttUsername, std::string("fleet-7")}}},
      {.set = "SetMqttPassword",
       .get = "GetMqttPassword",
       .index = 0,
       .values = {{ctl::kMqttPassword, std::string("s3cret!")}}},
      {.set = "SetMqttPort",
       .get = "GetMqttPort",
       .index = 0,
       .values = {{ctl::kMqttPort, std::string("8883")}}},
      {.set = "SetMqttTopic",
       .get = "GetMqttTopic",
       .index = 0,
       .values = {{ctl::kMqttTopicSub, std::string("dev/in")}}},
      {.set = "SetMqttTopic",
       .get = "GetMqttTopic",
       .index = 1,
       .values = {{ctl::kMqttTopicPub, std::string("dev/out")}}},
      {.set = "SetLoraHopData",
       .get = "GetLoraHopData",
       .index = 0,
       .values = {{ctl::kLoraHopFlag, true}, {ctl::kLoraHopPeriod, std::string("90")}}},
      {.set = "SetLoraDevEui",
       .get = "GetLoraDevEui",
       .index = 0,
       .values = {{ctl::kLoraDevEui, eui}}},
      {.set = "SetLoraAppEui",
       .get = "GetLoraAppEui",
       .index = 0,
       .values = {{ctl::kLoraAppEui, std::string("0000000000000001")}}},
      {.set = "SetLoraAppKey",
       .get = "GetLoraAppKey",
       .index = 0,
       .values = {{ctl::kLoraAppKey, eui + eui}}},
      {.set = "SetLoraBand", .get = "GetLoraBand", .index = 0, .values = {{ctl::kLoraBand, 1}}},
      {.set = "SetLoraBand", .get = "GetLoraBand", .index = 0, .values = {{ctl::kLoraBand, 2}}},
      {.set = "SetWifiSsid",
       .get = "GetWifiSsid",
       .index = 0,
       .values = {{ctl::kWifiSsid, std::string("Office-5")}}},
      {.set = "SetWifiPwd",
       .get = "GetWifiPwd",
       .index = 0,
       .values = {{ctl::kWifiPwd, std::string("correct horse")}}},
  };
  // Flags both ways, so that a default cannot pass for a stored value.
  const std::pair<const char*, ControlId> flags[] = {
      {"MasterFlag", ctl::kMasterFlag},         {"ServerAckFlag", ctl::kServerAckFlag},
      {"LoraEnableFlag", ctl::kLoraEnableFlag}, {"LoraServerAckFlag", ctl::kLoraServerAckFlag},
      {"WifiEnableFlag", ctl::kWifiEnableFlag}, {"XnbEnableFlag", ctl::kXnbEnableFlag},
      {"GnssAlwaysFlag", ctl::kGnssAlwaysFlag},
  };
  // Each name is joined to "Set" and "Get": "MasterFlag" runs SetMasterFlag then GetMasterFlag.
  // The seven flags add fourteen trips, with true before false.
  for (const auto& [words, box] : flags) {
    for (bool on : {true, false}) {
      trips.push_back({.set = std::string("Set") + words,
                       .get = std::string("Get") + words,
                       .index = 0,
                       .values = {{box, on}}});
    }
  }
  // All trips run in order on one simulator, so a trip's Get would also see any value an earlier
  // trip left and this trip failed to overwrite.
  for (const auto& trip : trips) Check(trip);
}

TEST_F(SimulatorRoundTrip, BleMotionLogFlagsAndAuxDevicesComeBackAsSet) {
  std::vector<RoundTrip> trips;
  // Eight tag slots, indexes 0 to 7, each with a twelve-character MAC whose last digit is its
  // index: slot 3 gets A1B2C3D4E5F3. Each slot is checked in its own control from kSizTags.
  for (int n = 0; n < 8; ++n) {
    std::string mac = "A1B2C3D4E5F";
    mac += static_cast<char>('0' + n);
    trips.push_back({.set = "SetSizTag",
                     .get = "GetSizTag",
                     .index = n,
                     .values = {{ctl::kSizTags[static_cast<std::size_t>(n)], mac}}});
  }
  // RSSI values go in as list rows, so 1, 128, 203 and 256 test both ends of the list and points
  // in between.
  for (int row : {1, 128, 203, 256}) {
    trips.push_back(
        {.set = "SetSizRssi", .get = "GetSizRssi", .index = 0, .values = {{ctl::kSizRssi, row}}});
  }
  trips.push_back({.set = "SetBracelet",
                   .get = "GetBracelet",
                   .index = 0,
                   .values = {{ctl::kBraceletMac, std::string("0A0B0C0D0E0F")},
                              {ctl::kBraceletType, 5},
                              {ctl::kBraceletPeriod, std::string("15")}}});
  trips.push_back({.set = "SetBleNamespace",
                   .get = "GetBleNamespace",
                   .index = 0,
                   .values = {{ctl::kBleNamespace, std::string("0123456789ABCDEF0123")}}});
  // The scan time is written by one operation and read back by GetBlePeriod, the pair the registry
  // test pins.
  trips.push_back({.set = "SetBleScanTime",
                   .get = "GetBlePeriod",
                   .index = 0,
                   .values = {{ctl::kBleScanTime, std::string("5")}}});
  // The threshold T3 of 0 is among the values, so a zero time must be stored rather than dropped.
  trips.push_back({.set = "SetImmobilitySettings",
                   .get = "GetImmobilitySettings",
                   .index = 0,
                   .values = {{ctl::kImmobilityEnable, true},
                              {ctl::kImmobilityT1, std::string("60")},
                              {ctl::kImmobilityT2, std::string("120")},
                              {ctl::kImmobilityT3, std::string("0")},
                              {ctl::kImmobilityT, std::string("600")},
                              {ctl::kImmobilityHorizontal, true}}});
  trips.push_back({.set = "SetShockSettings",
                   .get = "GetShockSettings",
                   .index = 0,
                   .values = {{ctl::kShockEnable, true}, {ctl::kShockThreshold, 7}}});
  trips.push_back({.set = "SetFfallSettings",
                   .get = "GetFfallSettings",
                   .index = 0,
                   .values = {{ctl::kFfallEnable, true}, {ctl::kFfallHeight, 3}}});
  // Log flags: the first and last boxes of the bit table, both ways.
  trips.push_back({.set = "SetLogFlags",
                   .get = "GetLogFlags",
                   .index = 0,
                   .values = {{ctl::kLogGsmLl, true},
                              {ctl::kLogSaveInFile, true},
                              {ctl::kLogLora, true},
                              {ctl::kLogWifi, false}}});
  // The same four boxes, each flipped from the trip above.
  trips.push_back({.set = "SetLogFlags",
                   .get = "GetLogFlags",
                   .index = 0,
                   .values = {{ctl::kLogGsmLl, false},
                              {ctl::kLogSaveInFile, false},
                              {ctl::kLogLora, false},
                              {ctl::kLogWifi, true}}});
  // The gas analyzer and the token are written by separate operations but both are read back by
  // GetBleAuxData.
  trips.push_back({.set = "SetGasAnalyzerData",
                   .get = "GetBleAuxData",
                   .index = 0,
                   .values = {{ctl::kGasAnalyzerMac, std::string("0A0B0C0D0E0F")},
                              {ctl::kGasAnalyzerType, 2},
                              {ctl::kGasAnalyzerPeriod, std::string("30")}}});
  trips.push_back({.set = "SetTokenData",
                   .get = "GetBleAuxData",
                   .index = 0,
                   .values = {{ctl::kTokenMac, std::string("C1C2C3C4C5C6")},
                              {ctl::kTokenType, 1},
                              {ctl::kTokenOnOff, std::string("1")}}});
  for (const auto& trip : trips) Check(trip);
}

// No Set runs first, so both groups show the simulator's own paired devices: a gas analyzer type
// other than the first row, token type 1 and twelve-character MACs.
TEST_F(SimulatorRoundTrip, DefaultPairedDevicesFillBothGroups) {
  EXPECT_EQ(Run("GetBleAuxData", 0), Outcome::kSuccess) << form.log();
  EXPECT_GT(form.Selection(ctl::kGasAnalyzerType), 0);
  EXPECT_EQ(form.Text(ctl::kGasAnalyzerMac).size(), 12u);
  EXPECT_FALSE(form.Text(ctl::kGasAnalyzerPeriod).empty());
  EXPECT_EQ(form.Selection(ctl::kTokenType), 1);
  EXPECT_EQ(form.Text(ctl::kTokenMac).size(), 12u);
  EXPECT_FALSE(form.Text(ctl::kTokenOnOff).empty());
}

// The handshake must succeed before the read-only values are read. Their contents are not known
// here, so each is only required to be non-empty.
TEST_F(SimulatorRoundTrip, ReadOnlyValuesAndTheHandshake) {
  EXPECT_EQ(link::Connect(link, form), link::HandshakeResult::kSuccess) << form.log();
  for (const auto& [name, control] :
       {std::pair{"GetImei", ctl::kImei}, std::pair{"GetImsi", ctl::kImsi},
        std::pair{"GetDeviceId", ctl::kDeviceId}, std::pair{"GetXnbId", ctl::kXnbId}}) {
    EXPECT_EQ(Run(name, 0), Outcome::kSuccess) << name;
    EXPECT_FALSE(form.Text(control).empty()) << name;
  }
  for (const char* test : {"SwitchOnVoice", "SwitchOnVibro"}) {
    EXPECT_EQ(Run(test, 0), Outcome::kSuccess) << test;
  }
  // Index 1 is the red LED.
  EXPECT_EQ(Run("ToggleLed", 1), Outcome::kSuccess);
}

// A stored value of 2 comes first, so that a rejected write has something to leave in place.
TEST_F(SimulatorRoundTrip, ARefusedSetStoresNothing) {
  // A volume out of range is refused before anything is sent: the device
  // keeps the value it had.
  Check({.set = "SetVolume",
         .get = "GetVolume",
         .index = 0,
         .values = {{ctl::kVoiceVolume, std::string("2")}}});
  form = MemoryForm();
  form.SetText(ctl::kVoiceVolume, "-1");
  // -1 is refused with kOutOfRange, and the fresh form before the Get makes the 2 come from the
  // device.
  EXPECT_EQ(Run("SetVolume", 0), Outcome::kOutOfRange);
  form = MemoryForm();
  EXPECT_EQ(Run("GetVolume", 0), Outcome::kSuccess);
  EXPECT_EQ(form.Text(ctl::kVoiceVolume), "2");
}

// Every operation, on a form left empty and on one filled by a full read,
// reaches only controls the window has, of the kind it expects.
TEST_F(SimulatorRoundTrip, EveryOperationTouchesOnlyControlsOfItsKind) {
  // Every index of every entry runs on a form left empty, with outcomes ignored. An indexCount of
  // 0 still gives one call, at index 0.
  for (const auto& entry : Operations()) {
    for (int index = 0; index < std::max(entry.indexCount, 1); ++index) {
      entry.run(ctx, index);
    }
  }
  // Writing the expected value as an empty vector makes a failure print every misuse, not just the
  // first.
  EXPECT_EQ(form.misuses(), std::vector<std::string>{}) << "on an empty form";
  form = MemoryForm();
  // The full read fills the form, and the full write then sends those values back. Every step must
  // succeed.
  for (const auto& call : ReadAllSequence()) {
    EXPECT_EQ(call.entry->run(ctx, call.index), Outcome::kSuccess) << call.entry->name;
  }
  for (const auto& call : WriteAllSequence()) {
    EXPECT_EQ(call.entry->run(ctx, call.index), Outcome::kSuccess) << call.entry->name;
  }
  // Showing the stored aux device records in both type lists must also touch only controls of the
  // right kind.
  for (ControlId list : {ctl::kGasAnalyzerType, ctl::kTokenType}) {
    ShowAuxDeviceRecord(form, auxDevices, list);
  }
  EXPECT_EQ(form.misuses(), std::vector<std::string>{}) << "on a filled form";
}

}  // namespace
}  // namespace tarvo::protocol::testing
