/*
 * Reads the base profile file with a size limit, checks it, and keeps both its parsed JSON and the
 * SHA-256 of its bytes. For each unit, it lays the unit's values over a copy of that JSON,
 * serialises the result, and checks and plans it as a whole. It then hashes that text. The unit
 * hash therefore changes whenever a value or the base changes, and it is the hash the ledger later
 * matches against a unit's history.
 */
#include "station/unit_profile.h"

#include <filesystem>
#include <fstream>

#include "history/sha256.h"
#include "profile/profile_reading.h"

namespace tarvo::station {

using profile::Json;

namespace {

constexpr std::size_t kMaxProfileBytes = 1024 * 1024;

// Joins problems as "key: reason; reason", leaving out the key part for problems that have none.
std::string Problems(const std::vector<profile::ProfileProblem>& problems) {
  std::string text;
  for (const auto& problem : problems) {
    if (!text.empty()) text += "; ";
    if (!problem.key.empty()) text += problem.key + ": ";
    text += problem.reason;
  }
  return text;
}

// Places `value` under `key` ("lora.dev_eui", "ble.siz_tags[3]").
void PlaceKey(Json& doc, const std::string& key, const Json& value) {
  const profile::KeyPath path = profile::SplitKey(key);
  Json* at = &doc;
  for (const auto& object : path.objects) {
    // An intermediate that exists but is not an object is replaced by an empty object, dropping
    // what it held.
    if (!(*at)[object].is_object()) (*at)[object] = Json::object();
    at = &(*at)[object];
  }
  if (!path.position) {
    (*at)[path.name] = value;
    return;
  }
  Json& list = (*at)[path.name];
  if (!list.is_array()) list = Json::array();
  while (list.size() <= *path.position) list.push_back(nullptr);
  list[*path.position] = value;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  // Each digest byte becomes two hex digits, high nibble first, so the 32-byte digest gives 64
  // characters.
  for (const std::uint8_t b : history::Sha256(bytes)) {
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}

sys::Result<BaseProfile, std::string> ReadBaseProfile(const std::string& path) {
  std::error_code status;
  // The error_code overload does not throw; a missing path reports a non-regular type and fails
  // here.
  if (std::filesystem::status(path, status).type() != std::filesystem::file_type::regular) {
    return sys::Fail(path + ": not a regular file");
  }
  std::ifstream in(path, std::ios::binary);
  // Reading one byte more than the limit shows an oversized file through gcount, without reading
  // the whole file.
  std::string text(kMaxProfileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A short file sets failbit together with eofbit, so only a failure without end of file counts
  // as a read error.
  if (in.bad() || (!in && !in.eof())) return sys::Fail("cannot read " + path);
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxProfileBytes) return sys::Fail(path + ": larger than 1 MiB");
  const auto loaded = profile::ParseProfile(text);
  if (!loaded.problems.empty()) return sys::Fail(path + ": " + Problems(loaded.problems));
  BaseProfile base;
  // Parsed with exceptions off; ParseProfile has already accepted the same text.
  base.doc = Json::parse(text, nullptr, false);
  base.sha256 = Sha256Hex(text);
  return base;
}

sys::Result<UnitProfile, std::string> PlanUnitProfile(const BaseProfile& base, const Json& values) {
  Json doc = base.doc;
  for (const auto& [key, value] : values.items()) PlaceKey(doc, key, value);
  // The replace handler keeps invalid UTF-8 in a value from throwing; both the check and the hash
  // use this exact text.
  const std::string text = doc.dump(-1, ' ', false, Json::error_handler_t::replace);
  auto loaded = profile::ParseProfile(text);
  if (!loaded.problems.empty()) return sys::Fail(Problems(loaded.problems));
  auto plan = profile::PlanProfile(std::move(loaded));
  // Planning can still fail on a profile that parsed, for example on values the device would
  // refuse.
  if (!plan) return sys::Fail(Problems(plan.error()));
  return UnitProfile{std::move(*plan), Sha256Hex(text)};
}

}  // namespace tarvo::station
