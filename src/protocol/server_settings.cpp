// Device ID, server acknowledgement, data period and the MQTT connection.
#include <array>

#include "protocol/control_ids.h"
#include "protocol/groups.h"

namespace tarvo::protocol {
namespace {

// Single-target arrays for the plain settings; each pairs the progress words with the control the
// value lands in.
constexpr std::array kDeviceId{Target{"device ID", ctl::kDeviceId}};
constexpr std::array kServerAck{Target{"server ack flag", ctl::kServerAckFlag}};
constexpr std::array kDataPeriod{Target{"data period", ctl::kDataPeriod}};
constexpr std::array kBroker{Target{"MQTT BROKER", ctl::kMqttBroker}};
constexpr std::array kUsername{Target{"MQTT USERNAME", ctl::kMqttUsername}};
constexpr std::array kPassword{Target{"MQTT PASSWORD", ctl::kMqttPassword}};
constexpr std::array kPort{Target{"MQTT PORT", ctl::kMqttPort}};
// The topic row is indexed by position: index 0 is the subscribe topic, index 1 the publish topic.
constexpr std::array kTopics{Target{"MQTT TOPIC_SUB", ctl::kMqttTopicSub},
                             Target{"MQTT TOPIC_PUB", ctl::kMqttTopicPub}};

// GetDeviceId has no set code and stays read-only. Both numbers read at most 7 characters and
// travel in 2 bytes, checked against their range on Get and on Set. A data period of 5 is refused
// as out of range against 10..180, while the port takes 0..65535. The broker reads at most 63
// characters, and the MQTT user name and password 31 each. The topic reads 31 characters, and
// reading all 31 makes the Set refuse with "error.".
const SettingRow kRows[] = {
    {.getName = "GetDeviceId",
     .getCode = cmd::kGetDeviceId,
     .shape = Shape::kText,
     .targets = kDeviceId},
    {.getName = "GetServerAckFlag",
     .setName = "SetServerAckFlag",
     .getCode = cmd::kGetServerAckFlag,
     .setCode = cmd::kSetServerAckFlag,
     .shape = Shape::kFlag,
     .targets = kServerAck},
    {.getName = "GetDataPeriod",
     .setName = "SetDataPeriod",
     .getCode = cmd::kGetDataPeriod,
     .setCode = cmd::kSetDataPeriod,
     .shape = Shape::kNumber,
     .targets = kDataPeriod,
     .readLimit = 7,
     .valueBytes = 2,
     .range = bounds::kDataPeriod},
    {.getName = "GetMqttBroker",
     .setName = "SetMqttBroker",
     .getCode = cmd::kGetMqttBroker,
     .setCode = cmd::kSetMqttBroker,
     .shape = Shape::kText,
     .targets = kBroker,
     .readLimit = 63},
    {.getName = "GetMqttUsername",
     .setName = "SetMqttUsername",
     .getCode = cmd::kGetMqttUsername,
     .setCode = cmd::kSetMqttUsername,
     .shape = Shape::kText,
     .targets = kUsername,
     .readLimit = 31},
    {.getName = "GetMqttPassword",
     .setName = "SetMqttPassword",
     .getCode = cmd::kGetMqttPassword,
     .setCode = cmd::kSetMqttPassword,
     .shape = Shape::kText,
     .targets = kPassword,
     .readLimit = 31},
    {.getName = "GetMqttPort",
     .setName = "SetMqttPort",
     .getCode = cmd::kGetMqttPort,
     .setCode = cmd::kSetMqttPort,
     .shape = Shape::kNumber,
     .targets = kPort,
     .readLimit = 7,
     .valueBytes = 2,
     .range = bounds::kMqttPort},
    // A topic goes out with at most 30 characters.
    {.getName = "GetMqttTopic",
     .setName = "SetMqttTopic",
     .getCode = cmd::kGetMqttTopic,
     .setCode = cmd::kSetMqttTopic,
     .shape = Shape::kText,
     .targets = kTopics,
     .indexed = true,
     .readLimit = 31,
     .textRule = TextRule::kBelowReadLimit},
};

}  // namespace

// Hands out the rows with an empty second member; the rows live for the whole program.
OperationGroup ServerSettings() {
  return {kRows, {}};
}

}  // namespace tarvo::protocol
