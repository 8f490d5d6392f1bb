#include "sim/command_handlers.h"

#include "sim/setting_rows.h"
#include "sim/composite_settings.h"

namespace tarvo::sim {
namespace {

using Handler = Outcome (*)(CommandCode, Request, DeviceState&);

struct SpecialCommand {
  CommandCode first;
  CommandCode last;
  Handler handler;
};

// Commands outside the regular table, by code range.
constexpr SpecialCommand kSpecials[] = {
    {kGetVersion, kGetVersion, HandleVersion},
    {0x0003, 0x0005, HandleHardwareTest},
    {0x050C, 0x050D, HandleLoraHop},
    {0x0804, 0x0805, HandleBracelet},
    {kSetAuxDevice, kGetAuxDevices, HandleAuxDevices},
    {0x0A02, 0x0A03, HandleImmobility},
    {0x0A04, 0x0A05, HandleShock},
    {0x0A06, 0x0A07, HandleFreeFall},
};

Outcome HandleRegular(const SettingRow& row, CommandCode code, Request data, DeviceState& state) {
  const auto rowIndex = static_cast<std::size_t>(&row - SettingRows().data());
  if (rowIndex >= state.regular.size()) return Refuse(kUnknownCommand);
  auto& slots = state.regular[rowIndex];
  const bool isSet = row.setCode == code;

  // An indexed command answers with its index first, whatever the outcome.
  Bytes reply;
  std::size_t index = 0;
  Request value = data;
  if (row.indexCount != 0) {
    if (data.empty()) return Refuse(kWrongLength);
    index = data[0];
    reply.push_back(data[0]);
    value = data.subspan(1);
    if (index >= row.indexCount || index >= slots.size()) return RefuseIndexed(data[0], kBadIndex);
  }
  if (!isSet) {
    if (!value.empty()) {
      reply.push_back(kWrongLength);
      return Answer(std::move(reply));
    }
    reply.push_back(kAccepted);
    reply.insert(reply.end(), slots[index].begin(), slots[index].end());
    return Answer(std::move(reply));
  }
  const Status status = CheckValue(row, value);
  reply.push_back(status);
  if (status != kAccepted) return Answer(std::move(reply));
  slots[index].assign(value.begin(), value.end());
  Outcome outcome = Answer(std::move(reply));
  outcome.changed = true;
  return outcome;
}

}  // namespace

Outcome Answer(Bytes data) {
  Outcome outcome;
  outcome.frames.push_back({std::move(data)});
  return outcome;
}

Outcome Refuse(Status status) {
  return Answer({status});
}

Outcome RefuseIndexed(std::uint8_t index, Status status) {
  return Answer({index, status});
}

Outcome HandleRequest(DeviceState& state, const Behaviour& behaviour, CommandCode code,
                      std::span<const std::uint8_t> data) {
  if (code == kConnect) {
    // "Working on it" at once, "ready" once the radios would be up. A
    // request for settings before Connect is answered all the same.
    if (!data.empty()) return Refuse(kWrongLength);
    Outcome outcome = Answer({kInProgress});
    outcome.frames.push_back({{kAccepted}, behaviour.connectDelay});
    return outcome;
  }
  if (code == kDisconnect) return Answer({data.empty() ? kAccepted : kWrongLength});
  for (const SpecialCommand& special : kSpecials) {
    if (code >= special.first && code <= special.last) return special.handler(code, data, state);
  }
  if (const SettingRow* row = FindRowByCode(code); row != nullptr) {
    return HandleRegular(*row, code, data, state);
  }
  return Refuse(kUnknownCommand);
}

}  // namespace tarvo::sim
