// Every operation by name through the command line, against the simulated
// device: read everything, write it all back, run the hardware tests.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/run_command.h"
#include "sim/simulator.h"

namespace tarvo::cli {
namespace {

std::vector<std::string> Indexed(const std::string& name, int count) {
  std::vector<std::string> calls;
  for (int i = 0; i < count; ++i) calls.push_back(name + ":" + std::to_string(i));
  return calls;
}

TEST(CliAgainstSimulator, ReadsEverythingAndWritesItBack) {
  std::string error;
  auto sim = sim::Simulator::Start({}, error);
  ASSERT_NE(sim, nullptr) << error;

  std::vector<std::string> args{"--port", sim->portPath(), "--connect", "GetMasterFlag"};
  const auto add = [&args](std::vector<std::string> calls) {
    args.insert(args.end(), calls.begin(), calls.end());
  };
  add(Indexed("GetButtonNumber", 2));
  add(Indexed("GetVolume", 2));
  add({"GetMicGain", "GetImei", "GetImsi", "GetDeviceId", "GetServerAckFlag", "GetDataPeriod",
       "GetApn", "GetMqttBroker", "GetMqttUsername", "GetMqttPassword", "GetMqttPort"});
  add(Indexed("GetMqttTopic", 2));
  add({"GetLoraEnableFlag", "GetLoraServerAckFlag", "GetLoraHopData", "GetLoraDevEui",
       "GetLoraAppEui", "GetLoraAppKey", "GetLoraBand", "GetWifiEnableFlag", "GetWifiSsid",
       "GetWifiPwd", "GetXnbEnableFlag", "GetXnbId"});
  add(Indexed("GetSizTag", 8));
  add({"GetSizRssi", "GetBracelet", "GetBleNamespace", "GetBlePeriod", "GetImmobilitySettings",
       "GetShockSettings", "GetFfallSettings", "GetBleAuxData", "GetGnssAlwaysFlag",
       "GetLogFlags"});
  const std::size_t reads = args.size() - 3;
  add({"SetMasterFlag"});
  add(Indexed("SetButtonNumber", 2));
  add(Indexed("SetVolume", 2));
  add({"SetMicGain", "SetServerAckFlag", "SetDataPeriod", "SetApn", "SetMqttBroker",
       "SetMqttUsername", "SetMqttPassword", "SetMqttPort"});
  add(Indexed("SetMqttTopic", 2));
  add({"SetLoraEnableFlag", "SetLoraServerAckFlag", "SetLoraHopData", "SetLoraDevEui",
       "SetLoraAppEui", "SetLoraAppKey", "SetLoraBand", "SetWifiEnableFlag", "SetWifiSsid",
       "SetWifiPwd", "SetXnbEnableFlag"});
  add(Indexed("SetSizTag", 8));
  add({"SetSizRssi", "SetBracelet", "SetBleNamespace", "SetBleScanTime", "SetImmobilitySettings",
       "SetShockSettings", "SetFfallSettings", "SetGasAnalyzerData", "SetTokenData",
       "SetGnssAlwaysFlag", "SetLogFlags"});
  const std::size_t writes = args.size() - 3 - reads;
  add({"ToggleLed:0", "ToggleLed:1", "SwitchOnVoice", "SwitchOnVibro"});
  ASSERT_EQ(reads, 48u);
  ASSERT_EQ(writes, 45u);

  std::ostringstream out, err;
  EXPECT_EQ(RunCommand(args, out, err), kAllSucceeded) << out.str() << err.str();
  std::istringstream log(out.str());
  std::size_t lines = 0;
  for (std::string line; std::getline(log, line); ++lines) {
    EXPECT_TRUE(line.ends_with("...   success.\r")) << line;
  }
  EXPECT_EQ(lines, 1 + reads + writes + 4);
}

}  // namespace
}  // namespace tarvo::cli
