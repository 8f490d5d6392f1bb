/*
 * Converts an Event to and from JSON under fixed field names. EventToJson writes every field, and
 * EventFromJson demands each one back, so text from EventToJson holds all that the reader needs.
 * An unknown before or after value is written as JSON null and read back as nullopt, so it stays
 * distinct from an empty string.
 */
#include "history/event_json.h"

namespace tarvo::history {
namespace {

nlohmann::ordered_json OptionalText(const std::optional<std::string>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

std::optional<std::string> TextOrNull(const nlohmann::json& value) {
  if (value.is_null()) return std::nullopt;
  return value.get<std::string>();
}

}  // namespace

nlohmann::ordered_json EventToJson(const Event& event) {
  nlohmann::ordered_json changes = nlohmann::ordered_json::array();
  for (const auto& change : event.changes) {
    changes.push_back({{"key", change.key},
                       {"before", OptionalText(change.before)},
                       {"after", OptionalText(change.after)}});
  }
  // ordered_json keeps keys in insertion order, so dumped text lists them as written here; several
  // JSON names ("operator", "version", "connection") differ from the member names and must match
  // the reader below.
  return {{"id", event.id},
          {"at", event.at},
          {"operator", event.operatorName},
          {"station", event.station},
          {"program", event.program},
          {"version", event.programVersion},
          {"port", event.port},
          {"connection", event.connectionId},
          {"imei", event.identity.imei},
          {"imsi", event.identity.imsi},
          {"device_id", event.identity.deviceId},
          {"versions", event.identity.versions},
          {"kind", event.kind},
          {"changes", changes},
          {"outcome", event.outcome}};
}

std::optional<Event> EventFromJson(const std::string& text) {
  // The third argument turns off parse exceptions: malformed text gives a discarded value, which
  // is not an object, so it ends here as nullopt instead of throwing.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  // at() throws on a missing key and get() on a wrong type, both as json::exception, so any
  // missing or mistyped field makes the whole text nullopt rather than a partial event.
  try {
    Event event;
    event.id = json.at("id").get<std::string>();
    event.at = json.at("at").get<std::string>();
    event.operatorName = json.at("operator").get<std::string>();
    event.station = json.at("station").get<std::string>();
    event.program = json.at("program").get<std::string>();
    event.programVersion = json.at("version").get<std::string>();
    event.port = json.at("port").get<std::string>();
    event.connectionId = json.at("connection").get<std::string>();
    event.identity.imei = json.at("imei").get<std::string>();
    event.identity.imsi = json.at("imsi").get<std::string>();
    event.identity.deviceId = json.at("device_id").get<std::string>();
    event.identity.versions = json.at("versions").get<std::map<std::string, std::string>>();
    event.kind = json.at("kind").get<std::string>();
    // Each change must be an object with all three keys; before and after may be null, which
    // TextOrNull turns into nullopt.
    for (const auto& change : json.at("changes")) {
      event.changes.push_back({change.at("key").get<std::string>(), TextOrNull(change.at("before")),
                               TextOrNull(change.at("after"))});
    }
    event.outcome = json.at("outcome").get<std::vector<std::string>>();
    return event;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace tarvo::history
