/*
 * Dispatches one decoded request to its answer. Connect and Disconnect are answered here; a code
 * inside one of the kSpecials ranges goes to that range's handler; any other code with a setting
 * row goes to HandleRegular, which reads or writes that row's byte slots in the DeviceState;
 * everything else gets kUnknownCommand. Each reply is built through Answer, Refuse or
 * RefuseIndexed, and Response::changed is set only where a Set stored something.
 */
#include "sim/command_handlers.h"

#include "sim/composite_settings.h"
#include "sim/setting_rows.h"

namespace tarvo::sim {
namespace {

using Handler = Response (*)(CommandCode, Request, DeviceState&);

// An inclusive code range, first to last, and the handler that serves every code in it.
struct SpecialCommand {
  CommandCode first;
  CommandCode last;
  Handler handler;
};

// Commands outside the regular table, by code range.
constexpr SpecialCommand kSpecials[] = {
    {cmd::kGetVersion, cmd::kGetVersion, HandleVersion},
    {cmd::kToggleLed, cmd::kSwitchOnVibro, HandleHardwareTest},
    {cmd::kSetLoraHopData, cmd::kGetLoraHopData, HandleLoraHop},
    {cmd::kSetBracelet, cmd::kGetBracelet, HandleBracelet},
    {cmd::kSetAuxDevice, cmd::kGetBleAuxData, HandleAuxDevices},
    {cmd::kSetImmobilitySettings, cmd::kGetImmobilitySettings, HandleImmobility},
    {cmd::kSetShockSettings, cmd::kGetShockSettings, HandleShock},
    {cmd::kSetFfallSettings, cmd::kGetFfallSettings, HandleFreeFall},
};

// For a row with indexCount 3, the Set data {2, 0x10} gives index 2 and value {0x10}; the reply is
// {2, status}, and slot 2 takes {0x10} only if CheckValue returns kAccepted.
Response HandleRegular(const SettingRow& row, CommandCode code, Request data, DeviceState& state) {
  // The offset from the start of SettingRows() is the row's index, which holds only while `row` is
  // an element of that same array.
  const auto rowIndex = static_cast<std::size_t>(&row - SettingRows().data());
  // A row that the state holds no slots for is answered as an unknown command.
  if (rowIndex >= state.regular.size()) return Refuse(kUnknownCommand);
  auto& slots = state.regular[rowIndex];
  // Any other code the row matched is served as its Get.
  const bool isSet = row.setCode == code;

  // An indexed command answers with its index first, whatever the response.
  Bytes reply;
  std::size_t index = 0;
  Request value = data;
  if (row.indexCount != 0) {
    if (data.empty()) return Refuse(kWrongLength);
    index = data[0];
    reply.push_back(data[0]);
    value = data.subspan(1);
    // Checked against both the row's count and the slots the state holds, so a short slot list is
    // refused rather than read past.
    if (index >= row.indexCount || index >= slots.size()) return RefuseIndexed(data[0], kBadIndex);
  }
  if (!isSet) {
    // A Get with data gets the index, if any, and kWrongLength, with no value.
    if (!value.empty()) {
      reply.push_back(kWrongLength);
      return Answer(std::move(reply));
    }
    reply.push_back(kAccepted);
    reply.insert(reply.end(), slots[index].begin(), slots[index].end());
    return Answer(std::move(reply));
  }
  // The status goes into the reply even when it is a refusal; in that case the slot keeps its old
  // bytes.
  const Status status = CheckValue(row, value);
  reply.push_back(status);
  if (status != kAccepted) return Answer(std::move(reply));
  slots[index].assign(value.begin(), value.end());
  Response response = Answer(std::move(reply));
  response.changed = true;
  return response;
}

}  // namespace

// One frame with no delay, and changed left false.
Response Answer(Bytes data) {
  Response response;
  response.frames.push_back({std::move(data)});
  return response;
}

Response Refuse(Status status) {
  return Answer({status});
}

// Indexed commands echo their index before the status, as HandleRegular and HandleVersion do.
Response RefuseIndexed(std::uint8_t index, Status status) {
  return Answer({index, status});
}

Response HandleRequest(DeviceState& state, const Behaviour& behaviour, CommandCode code,
                       std::span<const std::uint8_t> data) {
  // Two frames: kInProgress at once, then kAccepted after behaviour.connectDelay.
  if (code == cmd::kConnect) {
    // "Working on it" at once, "ready" once the radios would be up. A
    // request for settings before Connect is answered all the same.
    if (!data.empty()) return Refuse(kWrongLength);
    Response response = Answer({kInProgress});
    response.frames.push_back({{kAccepted}, behaviour.connectDelay});
    return response;
  }
  // Disconnect changes no state; it is accepted only without data.
  if (code == cmd::kDisconnect) return Answer({data.empty() ? kAccepted : kWrongLength});
  // The ranges are tried before the row table and in array order, so a code inside a range never
  // reaches HandleRegular.
  for (const SpecialCommand& special : kSpecials) {
    if (code >= special.first && code <= special.last) return special.handler(code, data, state);
  }
  if (const SettingRow* row = FindRowByCode(code); row != nullptr) {
    return HandleRegular(*row, code, data, state);
  }
  return Refuse(kUnknownCommand);
}

}  // namespace tarvo::sim
