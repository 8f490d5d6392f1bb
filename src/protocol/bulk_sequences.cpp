#include "protocol/bulk_sequences.h"

#include <vector>

namespace tarvo::protocol {
namespace {

struct Step {
  std::string_view name;
  int index = 0;
};

// The order follows the window's pages, with the log flags last.
constexpr Step kReadAll[] = {
    {"GetMasterFlag"},
    {"GetButtonNumber", 0},
    {"GetButtonNumber", 1},
    {"GetVolume", 0},
    {"GetVolume", 1},
    {"GetMicGain"},
    {"GetImei"},
    {"GetImsi"},
    {"GetDeviceId"},
    {"GetServerAckFlag"},
    {"GetDataPeriod"},
    {"GetApn"},
    {"GetMqttBroker"},
    {"GetMqttUsername"},
    {"GetMqttPassword"},
    {"GetMqttPort"},
    {"GetMqttTopic", 0},
    {"GetMqttTopic", 1},
    {"GetLoraEnableFlag"},
    {"GetLoraServerAckFlag"},
    {"GetLoraHopData"},
    {"GetLoraDevEui"},
    {"GetLoraAppEui"},
    {"GetLoraAppKey"},
    {"GetLoraBand"},
    {"GetWifiEnableFlag"},
    {"GetWifiSsid"},
    {"GetWifiPwd"},
    {"GetXnbEnableFlag"},
    {"GetXnbId"},
    {"GetSizTag", 0},
    {"GetSizTag", 1},
    {"GetSizTag", 2},
    {"GetSizTag", 3},
    {"GetSizTag", 4},
    {"GetSizTag", 5},
    {"GetSizTag", 6},
    {"GetSizTag", 7},
    {"GetSizRssi"},
    {"GetBracelet"},
    {"GetBleNamespace"},
    {"GetBlePeriod"},
    {"GetImmobilitySettings"},
    {"GetShockSettings"},
    {"GetFfallSettings"},
    {"GetBleAuxData"},
    {"GetGnssAlwaysFlag"},
    {"GetLogFlags"},
};

constexpr Step kWriteAll[] = {
    {"SetMasterFlag"},     {"SetButtonNumber", 0},   {"SetButtonNumber", 1},
    {"SetVolume", 0},      {"SetVolume", 1},         {"SetMicGain"},
    {"SetServerAckFlag"},  {"SetDataPeriod"},        {"SetApn"},
    {"SetMqttBroker"},     {"SetMqttUsername"},      {"SetMqttPassword"},
    {"SetMqttPort"},       {"SetMqttTopic", 0},      {"SetMqttTopic", 1},
    {"SetLoraEnableFlag"}, {"SetLoraServerAckFlag"}, {"SetLoraHopData"},
    {"SetLoraDevEui"},     {"SetLoraAppEui"},        {"SetLoraAppKey"},
    {"SetLoraBand"},       {"SetWifiEnableFlag"},    {"SetWifiSsid"},
    {"SetWifiPwd"},        {"SetXnbEnableFlag"},     {"SetSizTag", 0},
    {"SetSizTag", 1},      {"SetSizTag", 2},         {"SetSizTag", 3},
    {"SetSizTag", 4},      {"SetSizTag", 5},         {"SetSizTag", 6},
    {"SetSizTag", 7},      {"SetSizRssi"},           {"SetBracelet"},
    {"SetBleNamespace"},   {"SetBleScanTime"},       {"SetImmobilitySettings"},
    {"SetShockSettings"},  {"SetFfallSettings"},     {"SetGasAnalyzerData"},
    {"SetTokenData"},      {"SetGnssAlwaysFlag"},    {"SetLogFlags"},
};

// A name the registry does not know leaves a step without an entry; the
// registry test finds it before anyone runs the sequence.
std::vector<OperationCall> Resolve(std::span<const Step> steps) {
  std::vector<OperationCall> calls;
  for (const Step& step : steps) calls.push_back({FindOperation(step.name), step.index});
  return calls;
}

}  // namespace

std::span<const OperationCall> ReadAllSequence() {
  static const std::vector<OperationCall> calls = Resolve(kReadAll);
  return calls;
}

std::span<const OperationCall> WriteAllSequence() {
  static const std::vector<OperationCall> calls = Resolve(kWriteAll);
  return calls;
}

std::optional<std::span<const OperationCall>> FindSequence(std::string_view name) {
  if (name == kReadAllSettings) return ReadAllSequence();
  if (name == kWriteAllSettings) return WriteAllSequence();
  return std::nullopt;
}

}  // namespace tarvo::protocol
