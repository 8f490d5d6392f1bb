/*
 * Converts device settings to and from the JSON of the state file. Regular settings go through the
 * SettingRows table: SlotToJson and SlotFromJson map a row's wire bytes to and from a JSON value
 * by shape, and CheckValue then applies the same bounds a Set would. Irregular settings are
 * handled key by key in ApplySpecial. ApplyStateJson changes a copy and commits it only when every
 * key in the document is accepted, so a rejected document leaves the state as it was.
 * DefaultDeviceState gives every row its empty slots and applies the built-in document, aborting
 * if that document is rejected.
 */
#include "sim/state_json.h"

#include <cstdio>
#include <cstdlib>

#include "sim/device_limits.h"
#include "sim/setting_rows.h"
#include "wire/big_endian.h"
#include "wire/mac_text.h"

namespace tarvo::sim {
namespace {

using nlohmann::json;

// The factory settings, in the state file's own format.
constexpr const char* kDefaults = R"({
  "masterFlag": false,
  "logFlags": 0,
  "buttonNumbers": ["+79001234567", "112"],
  "volumes": [3, 4],
  "micGain": 3,
  "deviceId": "TV0123456",
  "serverAck": true,
  "dataPeriod": 60,
  "mqttBroker": "mqtt.tarvo.example",
  "mqttUsername": "tarvo",
  "mqttPassword": "tarvo-secret",
  "mqttPort": 1883,
  "mqttTopics": ["tarvo/TV0123456/cmd", "tarvo/TV0123456/data"],
  "imei": "356938035643809",
  "imsi": "250011234567890",
  "apn": "internet",
  "loraEnabled": true,
  "loraDevEui": "70B3D57ED0012345",
  "loraAppEui": "0000000000000001",
  "loraAppKey": "2B96DC16D895EAC5D16AA9E46EF442DD",
  "loraBand": 1,
  "loraServerAck": false,
  "xnbEnabled": false,
  "xnbId": "XNB0A1B2C3",
  "wifiEnabled": false,
  "wifiSsid": "Office-5",
  "wifiPassword": "wifi-secret",
  "sizTags": ["D0A1B2C3D401", "D0A1B2C3D402", "000000000000", "000000000000",
              "000000000000", "000000000000", "000000000000", "000000000000"],
  "sizRssi": -75,
  "bleNamespace": "0123456789ABCDEF0123",
  "bleScanTime": 3,
  "gnssAlways": false,
  "loraHop": {"enabled": false, "periodSeconds": 60},
  "bracelet": {"type": 5, "mac": "E1E2E3E4E5E6", "periodMinutes": 15},
  "immobility": {"enabled": true, "horizontalOnly": false,
                 "t1Ms": 60000, "t2Ms": 120000, "t3Ms": 180000, "tMs": 30000},
  "shock": {"enabled": true, "thresholdG": 8},
  "freeFall": {"enabled": true, "heightM": 2},
  "auxDevices": [{"type": 0, "mac": "A1B2C3D4E5F6", "value": 15},
                 {"type": 1, "mac": "C1C2C3C4C5C6", "value": 1}],
  "versions": {"sw": "4.3.7", "gsm": "GSM 2.04.1", "xnb": "XNB 1.0.2",
               "wifi": "WiFi 3.2.0", "lble": "LBLE 1.8.0", "gnss": "GNSS 5.10"}
})";

// Maps each JSON name to the module number used as the key in state.versions. Both directions use
// this list: a module number not listed is never written, and a name not listed is refused on
// load.
constexpr std::array<std::pair<const char*, std::uint8_t>, 6> kVersionKeys{
    {{"sw", 0}, {"gsm", 1}, {"xnb", 4}, {"wifi", 5}, {"lble", 6}, {"gnss", 7}}};

// Requires a JSON integer, so 3.0 or "3" fails. `out` is set even when the bound check fails: 300
// against 0..255 returns false with out = 300.
bool IntegerIn(const json& value, std::int64_t min, std::int64_t max, std::int64_t& out) {
  if (!value.is_number_integer()) return false;
  out = value.get<std::int64_t>();
  return out >= min && out <= max;
}

template <std::size_t N>
Bytes ToBytes(const std::array<std::uint8_t, N>& bytes) {
  return Bytes(bytes.begin(), bytes.end());
}

// Tolerates short or empty slots, giving false, 0 or an empty string, so a slot never filled can
// still be written. A signed byte 0xB5 gives -75; a MAC shorter than 6 bytes is padded with zeros.
json SlotToJson(const SettingRow& row, const Bytes& v) {
  switch (row.shape) {
    case Shape::kFlag:
      return !v.empty() && v[0] != 0;
    case Shape::kByte:
      return v.empty() ? 0 : v[0];
    case Shape::kSignedByte:
      return v.empty() ? 0 : static_cast<std::int8_t>(v[0]);
    case Shape::kWord:
      return v.size() < 2 ? 0 : wire::BigEndian(std::span(v).first(2));
    case Shape::kLong:
      return v.size() < 4 ? 0u : wire::BigEndian(std::span(v).first(4));
    case Shape::kText:
    case Shape::kHexText:
      return std::string(v.begin(), v.end());
    case Shape::kMac: {
      Mac mac{};
      std::copy_n(v.begin(), std::min(v.size(), mac.size()), mac.begin());
      return wire::MacText(mac);
    }
  }
  return nullptr;
}

// The wire value a JSON value stands for; nullopt when it has the wrong type.
// Bounds are left to CheckValue, like for a Set.
std::optional<Bytes> SlotFromJson(const SettingRow& row, const json& value) {
  std::int64_t n = 0;
  switch (row.shape) {
    case Shape::kFlag:
      if (!value.is_boolean()) return std::nullopt;
      return Bytes{static_cast<std::uint8_t>(value.get<bool>() ? 1 : 0)};
    case Shape::kByte:
      if (!IntegerIn(value, 0, 255, n)) return std::nullopt;
      return Bytes{static_cast<std::uint8_t>(n)};
    case Shape::kSignedByte:
      if (!IntegerIn(value, -128, 127, n)) return std::nullopt;
      return Bytes{static_cast<std::uint8_t>(n & 0xFF)};
    case Shape::kWord:
      if (!IntegerIn(value, 0, 0xFFFF, n)) return std::nullopt;
      return ToBytes(wire::BigEndianBytes<2>(static_cast<std::uint32_t>(n)));
    case Shape::kLong:
      if (!IntegerIn(value, 0, 0xFFFFFFFFLL, n)) return std::nullopt;
      return ToBytes(wire::BigEndianBytes<4>(static_cast<std::uint32_t>(n)));
    case Shape::kText:
    case Shape::kHexText: {
      if (!value.is_string()) return std::nullopt;
      const auto& text = value.get_ref<const std::string&>();
      // Copied byte for byte; non-ASCII characters then fail CheckValue as unprintable.
      return Bytes(text.begin(), text.end());
    }
    case Shape::kMac: {
      if (!value.is_string()) return std::nullopt;
      const auto mac = wire::ParseMacText(value.get_ref<const std::string&>());
      if (!mac) return std::nullopt;
      return Bytes(mac->begin(), mac->end());
    }
  }
  return std::nullopt;
}

// Builds the new slots aside and assigns them only when every item passes both the conversion and
// CheckValue, so a failure leaves `slots` untouched. A plain row takes one value into a
// one-element vector; an indexed row needs an array of exactly indexCount items, with no partial
// lists.
bool ApplyRegular(const SettingRow& row, const json& value, std::vector<Bytes>& slots) {
  std::vector<Bytes> next;
  const auto take = [&](const json& item) {
    auto bytes = SlotFromJson(row, item);
    if (!bytes || CheckValue(row, *bytes) != kAccepted) return false;
    next.push_back(std::move(*bytes));
    return true;
  };
  if (row.indexCount == 0) {
    if (!take(value)) return false;
  } else {
    if (!value.is_array() || value.size() != row.indexCount) return false;
    for (const json& item : value) {
      if (!take(item)) return false;
    }
  }
  slots = std::move(next);
  return true;
}

// Reads the integer fields of an object; false when one is missing or out of
// its bounds.
struct IntField {
  const char* name;
  std::int64_t min, max;
  std::int64_t* out;
};
// Takes both bounds from the limit.
IntField Field(const char* name, LimitId limit, std::int64_t* out) {
  return {name, Limit(limit).min, Limit(limit).max, out};
}

// Every listed member must be present and valid; members not listed are ignored. On failure some
// outputs may already be written, so callers use them only after a true result.
bool ReadObject(const json& value, std::initializer_list<IntField> ints,
                std::initializer_list<std::pair<const char*, bool*>> flags) {
  if (!value.is_object()) return false;
  for (const auto& f : ints) {
    if (!value.contains(f.name) || !IntegerIn(value[f.name], f.min, f.max, *f.out)) return false;
  }
  for (const auto& [name, out] : flags) {
    if (!value.contains(name) || !value[name].is_boolean()) return false;
    *out = value[name].get<bool>();
  }
  return true;
}

// nullopt when the member is missing, not a string or not a MAC.
std::optional<Mac> MacField(const json& value, const char* name) {
  if (!value.is_object() || !value.contains(name) || !value[name].is_string()) return std::nullopt;
  return wire::ParseMacText(value[name].get_ref<const std::string&>());
}

// Reads the whole sub-object into locals and assigns the field only on success, so each key
// replaces its whole group of values. A key not handled here returns false, which rejects the
// document.
bool ApplySpecial(const std::string& key, const json& value, DeviceState& s) {
  std::int64_t a = 0, b = 0, c = 0, d = 0;
  bool f1 = false, f2 = false;
  if (key == "loraHop") {
    if (!ReadObject(value, {Field("periodSeconds", LimitId::kLoraHopPeriod, &a)},
                    {{"enabled", &f1}}))
      return false;
    s.loraHop = {f1, static_cast<std::uint16_t>(a)};
  } else if (key == "bracelet") {
    const auto mac = MacField(value, "mac");
    // The bracelet type must equal kBraceletType exactly, since both bounds are set to it.
    if (!mac || !ReadObject(value,
                            {{"type", kBraceletType, kBraceletType, &a},
                             Field("periodMinutes", LimitId::kBraceletPeriod, &b)},
                            {})) {
      return false;
    }
    s.bracelet = {static_cast<std::uint8_t>(a), *mac, static_cast<std::uint8_t>(b)};
  } else if (key == "immobility") {
    if (!ReadObject(value,
                    {Field("t1Ms", LimitId::kImmobilityStageMs, &a),
                     Field("t2Ms", LimitId::kImmobilityStageMs, &b),
                     Field("t3Ms", LimitId::kImmobilityStageMs, &c),
                     Field("tMs", LimitId::kImmobilityFinalMs, &d)},
                    {{"enabled", &f1}, {"horizontalOnly", &f2}})) {
      return false;
    }
    s.immobility = {f1,
                    f2,
                    static_cast<std::uint32_t>(a),
                    static_cast<std::uint32_t>(b),
                    static_cast<std::uint32_t>(c),
                    static_cast<std::uint32_t>(d)};
  } else if (key == "shock") {
    if (!ReadObject(value, {Field("thresholdG", LimitId::kShockThreshold, &a)}, {{"enabled", &f1}}))
      return false;
    s.shock = {f1, static_cast<std::uint8_t>(a)};
  } else if (key == "freeFall") {
    if (!ReadObject(value, {Field("heightM", LimitId::kFreeFallHeight, &a)}, {{"enabled", &f1}}))
      return false;
    s.freeFall = {f1, static_cast<std::uint8_t>(a)};
  } else if (key == "auxDevices") {
    // The device's own list, not a request: any type and value it might
    // report is kept, so that tests can give it odd entries.
    if (!value.is_array()) return false;
    // The list replaces the previous one whole; an empty array clears it.
    std::vector<AuxDevice> list;
    for (const json& item : value) {
      const auto mac = MacField(item, "mac");
      if (!mac || !ReadObject(item, {{"type", 0, 255, &a}, {"value", 0, 255, &b}}, {})) {
        return false;
      }
      list.push_back({static_cast<std::uint8_t>(a), *mac, static_cast<std::uint8_t>(b)});
    }
    s.auxDevices = std::move(list);
  } else if (key == "versions") {
    if (!value.is_object()) return false;
    // Starts from the current versions, so a module absent from the object keeps its text and a
    // present one is replaced. Each text must be printable and within the kVersionText length
    // limit.
    auto versions = s.versions;
    for (const auto& [name, module] : kVersionKeys) {
      if (!value.contains(name)) continue;
      const json& text = value[name];
      if (!text.is_string()) return false;
      const auto& str = text.get_ref<const std::string&>();
      if (!Limit(LimitId::kVersionText).Holds(static_cast<std::int64_t>(str.size())) ||
          !IsPrintableText({reinterpret_cast<const std::uint8_t*>(str.data()), str.size()})) {
        return false;
      }
      versions[module] = str;
    }
    // Any name outside kVersionKeys rejects the object; nothing has been committed yet, so this
    // check can come after the first loop.
    for (const auto& item : value.items()) {
      bool known = false;
      for (const auto& [name, module] : kVersionKeys) known = known || item.key() == name;
      if (!known) return false;
    }
    s.versions = std::move(versions);
  } else {
    return false;
  }
  return true;
}

// Shock and free fall share the same layout: a flag plus one value under the given name.
json MotionToJson(const MotionThreshold& m, const char* valueName) {
  return {{"enabled", m.enabled}, {valueName, m.value}};
}

}  // namespace

// Every row first gets row.slots() empty values, so the document can fill them by index. Each
// indexed default needs exactly indexCount items: the eight sizTags entries must match the
// kSizTagSlots maximum, or the defaults are rejected.
DeviceState DefaultDeviceState() {
  DeviceState state;
  for (const SettingRow& row : SettingRows()) {
    state.regular.emplace_back(row.slots(), Bytes{});
  }
  const json doc = json::parse(kDefaults, nullptr, /*allow_exceptions=*/false);
  // The defaults are part of the program; a test loads them, so this cannot
  // fire in a build that passed its tests.
  const auto applied =
      doc.is_discarded() ? sys::Fail(std::string("not JSON")) : ApplyStateJson(doc, state);
  if (!applied) {
    std::fprintf(stderr, "tarvo-sim: bad built-in defaults: %s\n", applied.error().c_str());
    // A rejected built-in document stops the program instead of running on half-filled settings.
    std::abort();
  }
  return state;
}

json StateToJson(const DeviceState& state) {
  json doc = json::object();
  const auto rows = SettingRows();
  // Stops at the shorter of the table and the stored values, so a state with fewer regular entries
  // writes only those.
  for (std::size_t r = 0; r < rows.size() && r < state.regular.size(); ++r) {
    const SettingRow& row = rows[r];
    if (row.indexCount == 0) {
      doc[std::string(row.key)] =
          SlotToJson(row, state.regular[r].empty() ? Bytes{} : state.regular[r][0]);
    } else {
      json list = json::array();
      for (const Bytes& slot : state.regular[r]) list.push_back(SlotToJson(row, slot));
      doc[std::string(row.key)] = std::move(list);
    }
  }
  // The irregular groups are always written whole, whatever their values.
  doc["loraHop"] = {{"enabled", state.loraHop.enabled},
                    {"periodSeconds", state.loraHop.periodSeconds}};
  doc["bracelet"] = {{"type", state.bracelet.type},
                     {"mac", wire::MacText(state.bracelet.mac)},
                     {"periodMinutes", state.bracelet.periodMinutes}};
  const Immobility& im = state.immobility;
  doc["immobility"] = {{"enabled", im.enabled}, {"horizontalOnly", im.horizontalOnly},
                       {"t1Ms", im.t1Ms},       {"t2Ms", im.t2Ms},
                       {"t3Ms", im.t3Ms},       {"tMs", im.tMs}};
  doc["shock"] = MotionToJson(state.shock, "thresholdG");
  doc["freeFall"] = MotionToJson(state.freeFall, "heightM");
  json aux = json::array();
  for (const AuxDevice& d : state.auxDevices) {
    aux.push_back({{"type", d.type}, {"mac", wire::MacText(d.mac)}, {"value", d.value}});
  }
  doc["auxDevices"] = std::move(aux);
  json versions = json::object();
  // Only modules listed in kVersionKeys are written; others in state.versions are dropped from the
  // file.
  for (const auto& [name, module] : kVersionKeys) {
    if (auto it = state.versions.find(module); it != state.versions.end()) {
      versions[name] = it->second;
    }
  }
  doc["versions"] = std::move(versions);
  return doc;
}

// Keys absent from the document keep their current values, so a partial file overlays the
// defaults. The first bad or unknown key fails with its name, and `state` is left as it was.
sys::Result<void, std::string> ApplyStateJson(const json& doc, DeviceState& state) {
  if (!doc.is_object()) return sys::Fail(std::string("the state is not a JSON object"));
  DeviceState next = state;
  const auto rows = SettingRows();
  // Ensures every row has an entry at its index before any key is applied.
  next.regular.resize(rows.size());
  for (const auto& item : doc.items()) {
    const std::string& key = item.key();
    const int r = RowIndex(key);
    const bool ok = r >= 0 ? ApplyRegular(rows[static_cast<std::size_t>(r)], item.value(),
                                          next.regular[static_cast<std::size_t>(r)])
                           : ApplySpecial(key, item.value(), next);
    if (!ok) return sys::Fail("bad or unknown setting \"" + key + "\"");
  }
  state = std::move(next);
  return {};
}

}  // namespace tarvo::sim
