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

namespace tarvo::protocol::testing {
namespace {

struct RoundTrip {
  std::string set;
  std::string get;
  int index;
  std::vector<ControlState> values;
};

class SimulatorRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    sim = sim::Simulator::Start({}, error);
    ASSERT_NE(sim, nullptr) << error;
    ASSERT_TRUE(channel.OpenPort(sim->portPath()));
  }

  Outcome Run(const std::string& name, int index) {
    const OperationEntry* op = FindOperation(name);
    EXPECT_NE(op, nullptr) << name;
    return op ? op->run(ctx, index) : Outcome::kNone;
  }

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
  link::SerialChannel channel;
  link::DeviceLink deviceLink{channel};
  AuxDeviceCache auxDevices;
  MemoryForm form;
  OperationContext ctx{deviceLink, form, auxDevices};
};

TEST_F(SimulatorRoundTrip, EverySettingComesBackAsSet) {
  const std::string eui = "70B3D57ED0001234";
  std::vector<RoundTrip> trips = {
      {"SetButtonNumber",
       "GetButtonNumber",
       0,
       {{ctl::kGreenButtonNumber, std::string("+79161234567")}}},
      {"SetButtonNumber", "GetButtonNumber", 1, {{ctl::kRedButtonNumber, std::string("112")}}},
      {"SetVolume", "GetVolume", 0, {{ctl::kVoiceVolume, std::string("3")}}},
      {"SetVolume", "GetVolume", 1, {{ctl::kToneVolume, std::string("0")}}},
      {"SetMicGain", "GetMicGain", 0, {{ctl::kMicGain, std::string("4")}}},
      {"SetApn", "GetApn", 0, {{ctl::kApn, std::string("iot.example.net")}}},
      {"SetApn", "GetApn", 0, {{ctl::kApn, std::string()}}},
      {"SetDataPeriod", "GetDataPeriod", 0, {{ctl::kDataPeriod, std::string("125")}}},
      {"SetMqttBroker", "GetMqttBroker", 0, {{ctl::kMqttBroker, std::string("mqtt.example.org")}}},
      {"SetMqttUsername", "GetMqttUsername", 0, {{ctl::kMqttUsername, std::string("fleet-7")}}},
      {"SetMqttPassword", "GetMqttPassword", 0, {{ctl::kMqttPassword, std::string("s3cret!")}}},
      {"SetMqttPort", "GetMqttPort", 0, {{ctl::kMqttPort, std::string("8883")}}},
      {"SetMqttTopic", "GetMqttTopic", 0, {{ctl::kMqttTopicSub, std::string("dev/in")}}},
      {"SetMqttTopic", "GetMqttTopic", 1, {{ctl::kMqttTopicPub, std::string("dev/out")}}},
      {"SetLoraHopData",
       "GetLoraHopData",
       0,
       {{ctl::kLoraHopFlag, true}, {ctl::kLoraHopPeriod, std::string("90")}}},
      {"SetLoraDevEui", "GetLoraDevEui", 0, {{ctl::kLoraDevEui, eui}}},
      {"SetLoraAppEui", "GetLoraAppEui", 0, {{ctl::kLoraAppEui, std::string("0000000000000001")}}},
      {"SetLoraAppKey", "GetLoraAppKey", 0, {{ctl::kLoraAppKey, eui + eui}}},
      {"SetLoraBand", "GetLoraBand", 0, {{ctl::kLoraBand, 1}}},
      {"SetLoraBand", "GetLoraBand", 0, {{ctl::kLoraBand, 2}}},
      {"SetWifiSsid", "GetWifiSsid", 0, {{ctl::kWifiSsid, std::string("Office-5")}}},
      {"SetWifiPwd", "GetWifiPwd", 0, {{ctl::kWifiPwd, std::string("correct horse")}}},
  };
  // Flags both ways, so that a default cannot pass for a stored value.
  const std::pair<const char*, ControlId> flags[] = {
      {"MasterFlag", ctl::kMasterFlag},         {"ServerAckFlag", ctl::kServerAckFlag},
      {"LoraEnableFlag", ctl::kLoraEnableFlag}, {"LoraServerAckFlag", ctl::kLoraServerAckFlag},
      {"WifiEnableFlag", ctl::kWifiEnableFlag}, {"XnbEnableFlag", ctl::kXnbEnableFlag},
      {"GnssAlwaysFlag", ctl::kGnssAlwaysFlag},
  };
  for (const auto& [words, box] : flags) {
    for (bool on : {true, false}) {
      trips.push_back({std::string("Set") + words, std::string("Get") + words, 0, {{box, on}}});
    }
  }
  for (const auto& trip : trips) Check(trip);
}

TEST_F(SimulatorRoundTrip, BleMotionLogFlagsAndAuxDevicesComeBackAsSet) {
  std::vector<RoundTrip> trips;
  for (int n = 0; n < 8; ++n) {
    std::string mac = "A1B2C3D4E5F";
    mac += static_cast<char>('0' + n);
    trips.push_back(
        {"SetSizTag", "GetSizTag", n, {{ctl::kSizTags[static_cast<std::size_t>(n)], mac}}});
  }
  for (int row : {1, 128, 203, 256}) {
    trips.push_back({"SetSizRssi", "GetSizRssi", 0, {{ctl::kSizRssi, row}}});
  }
  trips.push_back({"SetBracelet",
                   "GetBracelet",
                   0,
                   {{ctl::kBraceletMac, std::string("0A0B0C0D0E0F")},
                    {ctl::kBraceletType, 5},
                    {ctl::kBraceletPeriod, std::string("15")}}});
  trips.push_back({"SetBleNamespace",
                   "GetBleNamespace",
                   0,
                   {{ctl::kBleNamespace, std::string("0123456789ABCDEF0123")}}});
  trips.push_back({"SetBleScanTime", "GetBlePeriod", 0, {{ctl::kBleScanTime, std::string("5")}}});
  trips.push_back({"SetImmobilitySettings",
                   "GetImmobilitySettings",
                   0,
                   {{ctl::kImmobilityEnable, true},
                    {ctl::kImmobilityT1, std::string("60")},
                    {ctl::kImmobilityT2, std::string("120")},
                    {ctl::kImmobilityT3, std::string("0")},
                    {ctl::kImmobilityT, std::string("600")},
                    {ctl::kImmobilityHorizontal, true}}});
  trips.push_back({"SetShockSettings",
                   "GetShockSettings",
                   0,
                   {{ctl::kShockEnable, true}, {ctl::kShockThreshold, 7}}});
  trips.push_back({"SetFfallSettings",
                   "GetFfallSettings",
                   0,
                   {{ctl::kFfallEnable, true}, {ctl::kFfallHeight, 3}}});
  // Log flags: the first and last boxes of the bit table, both ways.
  trips.push_back({"SetLogFlags",
                   "GetLogFlags",
                   0,
                   {{ctl::kLogGsmLl, true},
                    {ctl::kLogSaveInFile, true},
                    {ctl::kLogLora, true},
                    {ctl::kLogWifi, false}}});
  trips.push_back({"SetLogFlags",
                   "GetLogFlags",
                   0,
                   {{ctl::kLogGsmLl, false},
                    {ctl::kLogSaveInFile, false},
                    {ctl::kLogLora, false},
                    {ctl::kLogWifi, true}}});
  trips.push_back({"SetGasAnalyzerData",
                   "GetBleAuxData",
                   0,
                   {{ctl::kGasAnalyzerMac, std::string("0A0B0C0D0E0F")},
                    {ctl::kGasAnalyzerType, 2},
                    {ctl::kGasAnalyzerPeriod, std::string("30")}}});
  trips.push_back({"SetTokenData",
                   "GetBleAuxData",
                   0,
                   {{ctl::kTokenMac, std::string("C1C2C3C4C5C6")},
                    {ctl::kTokenType, 1},
                    {ctl::kTokenOnOff, std::string("1")}}});
  for (const auto& trip : trips) Check(trip);
}

TEST_F(SimulatorRoundTrip, DefaultPairedDevicesFillBothGroups) {
  EXPECT_EQ(Run("GetBleAuxData", 0), Outcome::kSuccess) << form.log();
  EXPECT_GT(form.Selection(ctl::kGasAnalyzerType), 0);
  EXPECT_EQ(form.Text(ctl::kGasAnalyzerMac).size(), 12u);
  EXPECT_FALSE(form.Text(ctl::kGasAnalyzerPeriod).empty());
  EXPECT_EQ(form.Selection(ctl::kTokenType), 1);
  EXPECT_EQ(form.Text(ctl::kTokenMac).size(), 12u);
  EXPECT_FALSE(form.Text(ctl::kTokenOnOff).empty());
}

TEST_F(SimulatorRoundTrip, ReadOnlyValuesAndTheHandshake) {
  EXPECT_EQ(link::Connect(deviceLink, form), link::HandshakeResult::kSuccess) << form.log();
  for (const auto& [name, control] :
       {std::pair{"GetImei", ctl::kImei}, std::pair{"GetImsi", ctl::kImsi},
        std::pair{"GetDeviceId", ctl::kDeviceId}, std::pair{"GetXnbId", ctl::kXnbId}}) {
    EXPECT_EQ(Run(name, 0), Outcome::kSuccess) << name;
    EXPECT_FALSE(form.Text(control).empty()) << name;
  }
  for (const char* test : {"SwitchOnVoice", "SwitchOnVibro"}) {
    EXPECT_EQ(Run(test, 0), Outcome::kSuccess) << test;
  }
  EXPECT_EQ(Run("ToggleLed", 1), Outcome::kSuccess);
}

TEST_F(SimulatorRoundTrip, ARefusedSetStoresNothing) {
  // A volume out of range is refused before anything is sent: the device
  // keeps the value it had.
  Check({"SetVolume", "GetVolume", 0, {{ctl::kVoiceVolume, std::string("2")}}});
  form = MemoryForm();
  form.SetText(ctl::kVoiceVolume, "-1");
  EXPECT_EQ(Run("SetVolume", 0), Outcome::kOutOfRange);
  form = MemoryForm();
  EXPECT_EQ(Run("GetVolume", 0), Outcome::kSuccess);
  EXPECT_EQ(form.Text(ctl::kVoiceVolume), "2");
}

// Every operation, on a form left empty and on one filled by a full read,
// reaches only controls the window has, of the kind it expects.
TEST_F(SimulatorRoundTrip, EveryOperationTouchesOnlyControlsOfItsKind) {
  for (const auto& entry : Operations()) {
    for (int index = 0; index < std::max(entry.indexCount, 1); ++index) {
      entry.run(ctx, index);
    }
  }
  EXPECT_EQ(form.misuses(), std::vector<std::string>{}) << "on an empty form";
  form = MemoryForm();
  for (const auto& call : ReadAllSequence()) {
    EXPECT_EQ(call.entry->run(ctx, call.index), Outcome::kSuccess) << call.entry->name;
  }
  for (const auto& call : WriteAllSequence()) {
    EXPECT_EQ(call.entry->run(ctx, call.index), Outcome::kSuccess) << call.entry->name;
  }
  for (ControlId list : {ctl::kGasAnalyzerType, ctl::kTokenType}) {
    ShowAuxDeviceRecord(form, auxDevices, list);
  }
  EXPECT_EQ(form.misuses(), std::vector<std::string>{}) << "on a filled form";
}

}  // namespace
}  // namespace tarvo::protocol::testing
