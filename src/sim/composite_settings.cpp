/*
 * Handles the commands whose data is not one plain value slot: LoRa hop, bracelet, immobility,
 * shock, free fall, paired BLE devices, version queries and hardware tests. Apart from the
 * aux-device pair, each Set/Get pair shares one handler, and IsGet tells the two apart by code.
 * Every Set checks the data length first and then the limits from device_limits. DeviceState is
 * written only after all checks pass, and the reply is then Accepted, so the caller saves the
 * state. Multi-byte numbers are packed and read through the wire big-endian helpers.
 */
#include "sim/composite_settings.h"

#include <algorithm>

#include "sim/device_limits.h"
#include "wire/big_endian.h"

namespace tarvo::sim {
namespace {

// Adds the N bytes that wire::BigEndianBytes<N> makes of v.
template <std::size_t N>
void Append(Bytes& out, std::uint32_t v) {
  const auto bytes = wire::BigEndianBytes<N>(v);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Reads the four bytes at `at`. The caller must have checked the length first, since a subspan
// past the end is undefined.
std::uint32_t GetLong(Request data, std::size_t at) {
  return wire::BigEndian(data.subspan(at, 4));
}

// Copies mac.size() bytes starting at `at`. Its callers first require 8 bytes of data, with the
// MAC between the type byte and the last byte.
Mac GetMac(Request data, std::size_t at) {
  Mac mac{};
  std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), mac.size(), mac.begin());
  return mac;
}

// The status alone, with changed set so the caller saves before replying.
Response Accepted() {
  Response response = Answer({kAccepted});
  response.changed = true;
  return response;
}

// A Get carries no data; one that does is refused rather than guessed at.
bool IsGet(CommandCode code, CommandCode setCode) {
  return code == setCode + 1;
}

// Shared by shock and free fall: the single byte 0 switches the event off
// and keeps its threshold; 1 and a threshold switch it on.
Response HandleMotion(CommandCode code, CommandCode setCode, Request data, MotionThreshold& event,
                      LimitId limit) {
  // The Get reply is kAccepted, the enabled flag as 0 or 1, and the threshold byte.
  if (IsGet(code, setCode)) {
    if (!data.empty()) return Refuse(kWrongLength);
    return Answer({kAccepted, static_cast<std::uint8_t>(event.enabled ? 1 : 0), event.value});
  }
  if (data.size() == 1) {
    // {0} switches the event off. {1} lacks its threshold, so it is a length error. Any other
    // single byte, such as {7}, is out of range.
    if (data[0] != 0) return Refuse(data[0] == 1 ? kWrongLength : kOutOfRange);
    event.enabled = false;
    return Accepted();
  }
  if (data.size() != 2) return Refuse(kWrongLength);
  // Two bytes must start with 1, and the threshold must lie within its event's limit.
  if (data[0] != 1 || !Limit(limit).Holds(data[1])) return Refuse(kOutOfRange);
  event = {true, data[1]};
  return Accepted();
}

}  // namespace

Response HandleLoraHop(CommandCode code, Request data, DeviceState& state) {
  LoraHop& hop = state.loraHop;
  if (IsGet(code, cmd::kSetLoraHopData)) {
    if (!data.empty()) return Refuse(kWrongLength);
    // The Get reply is the status, the enabled flag, and the period as two bytes.
    Bytes reply{kAccepted, static_cast<std::uint8_t>(hop.enabled ? 1 : 0)};
    Append<2>(reply, hop.periodSeconds);
    return Answer(std::move(reply));
  }
  // Off is the single byte 0 (the period stays as it was); on is 1 and the
  // period. Nothing else is a request the device knows.
  if (data.size() == 1) {
    if (data[0] != 0) return Refuse(data[0] == 1 ? kWrongLength : kOutOfRange);
    hop.enabled = false;
    return Accepted();
  }
  // A 3-byte request that does not start with 1 is refused as a length error, not as out of range
  // as in the single-byte case.
  if (data.size() != 3 || data[0] != 1) return Refuse(kWrongLength);
  const auto period = static_cast<int>(wire::BigEndian(data.subspan(1, 2)));
  if (!Limit(LimitId::kLoraHopPeriod).Holds(period)) return Refuse(kOutOfRange);
  hop = {true, static_cast<std::uint16_t>(period)};
  return Accepted();
}

Response HandleBracelet(CommandCode code, Request data, DeviceState& state) {
  Bracelet& b = state.bracelet;
  if (IsGet(code, cmd::kSetBracelet)) {
    if (!data.empty()) return Refuse(kWrongLength);
    // The Get reply is the status, the type, the MAC, and the period in minutes.
    Bytes reply{kAccepted, b.type};
    reply.insert(reply.end(), b.mac.begin(), b.mac.end());
    reply.push_back(b.periodMinutes);
    return Answer(std::move(reply));
  }
  // The Set layout is the type at byte 0, the MAC after it, and the period at byte 7.
  if (data.size() != 8) return Refuse(kWrongLength);
  // Only kBraceletType is accepted, and the period must lie within its limit.
  if (data[0] != kBraceletType || !Limit(LimitId::kBraceletPeriod).Holds(data[7]))
    return Refuse(kOutOfRange);
  b = {data[0], GetMac(data, 1), data[7]};
  return Accepted();
}

Response HandleImmobility(CommandCode code, Request data, DeviceState& state) {
  Immobility& im = state.immobility;
  if (IsGet(code, cmd::kSetImmobilitySettings)) {
    if (!data.empty()) return Refuse(kWrongLength);
    Bytes reply{kAccepted, static_cast<std::uint8_t>(im.enabled ? 1 : 0),
                static_cast<std::uint8_t>(im.horizontalOnly ? 1 : 0)};
    // The four times follow, four bytes each, in the order t1, t2, t3, t.
    for (std::uint32_t t : {im.t1Ms, im.t2Ms, im.t3Ms, im.tMs}) Append<4>(reply, t);
    return Answer(std::move(reply));
  }
  if (data.size() == 1) {
    if (data[0] != 0) return Refuse(data[0] == 1 ? kWrongLength : kOutOfRange);
    im.enabled = false;
    return Accepted();
  }
  // The layout is the on flag, the horizontal-only flag, and then four 4-byte times at offsets 2,
  // 6, 10 and 14, which makes 18 bytes.
  if (data.size() != 18) return Refuse(kWrongLength);
  const std::uint32_t t1 = GetLong(data, 2), t2 = GetLong(data, 6), t3 = GetLong(data, 10),
                      t = GetLong(data, 14);
  const DeviceLimit& stage = Limit(LimitId::kImmobilityStageMs);
  // The second byte must be 0 or 1. The three stage times share one limit, and the final time has
  // its own.
  if (data[0] != 1 || data[1] > 1 || !stage.Holds(t1) || !stage.Holds(t2) || !stage.Holds(t3) ||
      !Limit(LimitId::kImmobilityFinalMs).Holds(t)) {
    return Refuse(kOutOfRange);
  }
  im = {true, data[1] == 1, t1, t2, t3, t};
  return Accepted();
}

Response HandleShock(CommandCode code, Request data, DeviceState& state) {
  return HandleMotion(code, cmd::kSetShockSettings, data, state.shock, LimitId::kShockThreshold);
}

Response HandleFreeFall(CommandCode code, Request data, DeviceState& state) {
  return HandleMotion(code, cmd::kSetFfallSettings, data, state.freeFall, LimitId::kFreeFallHeight);
}

Response HandleAuxDevices(CommandCode code, Request data, DeviceState& state) {
  auto& list = state.auxDevices;
  // The Get sends one frame per paired device, in list order.
  if (code == cmd::kGetBleAuxData) {
    if (!data.empty()) return Refuse(kWrongLength);
    // Nothing paired: one frame with the status alone.
    if (list.empty()) return Answer({kAccepted});
    Response response;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const AuxDevice& d = list[i];
      // The first byte says whether another frame follows.
      Bytes entry{static_cast<std::uint8_t>(i + 1 < list.size() ? 1 : 0), d.type};
      entry.insert(entry.end(), d.mac.begin(), d.mac.end());
      entry.push_back(d.value);
      response.frames.push_back({std::move(entry)});
    }
    return response;
  }
  // The Set layout is the type at byte 0, the MAC, and the value at byte 7.
  if (data.size() != 8) return Refuse(kWrongLength);
  const std::uint8_t type = data[0];
  const std::uint8_t value = data[7];
  const bool gas = IsGasAnalyzerType(type);
  if (!gas && type != kTokenType) return Refuse(kOutOfRange);
  // The value's limit depends on the kind: the period for a gas analyzer, on/off for a token.
  if (!Limit(gas ? LimitId::kGasAnalyzerPeriod : LimitId::kTokenOnOff).Holds(value))
    return Refuse(kOutOfRange);
  // The device pairs one gas analyzer (of any model) and one token: a new
  // pairing replaces the old one of its kind.
  const AuxDevice device{type, GetMac(data, 1), value};
  // Finds the first paired device of the same kind; there is at most one, because each Set
  // replaces rather than adds.
  const auto sameKind = std::find_if(list.begin(), list.end(), [&](const AuxDevice& d) {
    return gas ? IsGasAnalyzerType(d.type) : d.type == kTokenType;
  });
  if (sameKind != list.end()) {
    *sameKind = device;
  } else {
    list.push_back(device);
  }
  return Accepted();
}

// The code is ignored. The single data byte names the module, and the reply is the module,
// kAccepted, then the stored version bytes.
Response HandleVersion(CommandCode, Request data, DeviceState& state) {
  // With no data there is no module byte to echo, so this is the only plain refusal here.
  if (data.empty()) return Refuse(kWrongLength);
  const std::uint8_t module = data[0];
  if (data.size() != 1) return RefuseIndexed(module, kWrongLength);
  const auto it = state.versions.find(module);
  if (it == state.versions.end()) return RefuseIndexed(module, kBadIndex);
  Bytes reply{module, kAccepted};
  reply.insert(reply.end(), it->second.begin(), it->second.end());
  return Answer(std::move(reply));
}

// The hardware tests never touch the state and never set changed.
Response HandleHardwareTest(CommandCode code, Request data, DeviceState&) {
  // The LED test names its LED but gets no echo back.
  if (code == cmd::kToggleLed) {
    // Exactly one byte is required, and only the values 0 and 1 are accepted.
    if (data.size() != 1) return Refuse(kWrongLength);
    return Answer({data[0] <= 1 ? kAccepted : kOutOfRange});
  }
  // Every other code in this range takes no data.
  return Answer({data.empty() ? kAccepted : kWrongLength});
}

}  // namespace tarvo::sim
