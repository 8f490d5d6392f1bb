/*
 * Turns a finished unit's report into three forms: the word for its verdict, the short uppercase
 * line shown on the terminal, and one JSON line for the report file, with step and total times
 * rounded to milliseconds. It also masks secret values before they are reported. Each secret
 * string is replaced by the store's salted fingerprint unless the policy keeps secrets.
 */
#include "station/unit_report.h"

#include <cstdio>

namespace tarvo::station {

using profile::Json;

std::string_view VerdictWord(Verdict verdict) {
  switch (verdict) {
    case Verdict::kDone:
      return "done";
    case Verdict::kFailed:
      return "failed";
    case Verdict::kSkipped:
      return "skipped";
    case Verdict::kStopped:
      return "stopped";
  }
  // Reached only for a value outside the four enumerators.
  return "failed";
}

std::string VerdictLine(const UnitReport& report) {
  std::string word(VerdictWord(report.verdict));
  // Works because every verdict word is lowercase ASCII letters, so shifting by the case offset
  // turns "done" into "DONE".
  for (char& c : word) c = static_cast<char>(c - 'a' + 'A');
  const std::string unit =
      report.identity.imei.empty() ? "port " + report.port : "IMEI " + report.identity.imei;
  if (report.verdict == Verdict::kDone) {
    char seconds[32];
    // One decimal place: 12.43 seconds shows as "12.4 s".
    std::snprintf(seconds, sizeof seconds, "%.1f", report.seconds);
    return word + " " + unit + " (" + seconds + " s)";
  }
  return word + " " + unit + ": " + report.reason;
}

namespace {

double Rounded(double seconds) {
  // Adds half a millisecond and truncates: 1.23456 becomes 1234.56 + 0.5 = 1235.06, then 1235,
  // then 1.235.
  return static_cast<double>(static_cast<long long>(seconds * 1000 + 0.5)) / 1000;
}

}  // namespace

std::string ReportLine(const UnitReport& report) {
  Json steps = Json::array();
  for (const auto& step : report.steps) {
    steps.push_back(
        {{"step", step.name}, {"outcome", step.outcome}, {"seconds", Rounded(step.seconds)}});
  }
  Json versions = Json::object();
  for (const auto& [key, text] : report.identity.versions) versions[key] = text;
  const Json line = {{"at", report.at},
                     {"station", report.station},
                     {"port", report.port},
                     {"imei", report.identity.imei},
                     {"imsi", report.identity.imsi},
                     {"device_id", report.identity.deviceId},
                     {"versions", versions},
                     {"profile_sha256", report.profileSha256},
                     {"unit_profile_sha256", report.unitProfileSha256},
                     {"values_from", report.valuesFrom},
                     {"values", report.values},
                     {"steps", steps},
                     {"verdict", VerdictWord(report.verdict)},
                     {"reason", report.reason},
                     {"seconds", Rounded(report.seconds)}};
  // Compact on one line, with a replace handler so device text that is not valid UTF-8 cannot
  // throw; the newline ends the record.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

Json ProtectedValues(const Json& values, const history::SecretPolicy& policy) {
  Json out = Json::object();
  for (const auto& [key, value] : values.items()) {
    // Only string values under secret keys are fingerprinted; a secret given as a number or
    // boolean is kept as it is.
    if (!policy.keepSecrets && history::IsSecretKey(key) && value.is_string()) {
      out[key] = history::Fingerprint(policy.salt, key, value.get<std::string>());
    } else {
      out[key] = value;
    }
  }
  return out;
}

}  // namespace tarvo::station
