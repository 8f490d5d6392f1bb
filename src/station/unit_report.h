// How one unit went: what the station shows as its verdict, records as the
// unit's event, and appends to the report file as one line of JSON.
#pragma once

#include <string>
#include <vector>

#include "history/event.h"
#include "history/fingerprint.h"
#include "profile/profile_keys.h"

namespace tarvo::station {

enum class Verdict { kDone, kFailed, kSkipped, kStopped };

struct StepResult {
  std::string name;     // "connect", "identify", "write", ...
  std::string outcome;  // "ok", or what went wrong
  double seconds = 0;
};

struct UnitReport {
  std::string at;  // when the unit was taken, as history::UtcNow
  std::string station;
  std::string port;
  history::Identity identity;
  std::string profileSha256;                       // the base profile file
  std::string unitProfileSha256;                   // the base with the unit's values
  std::string valuesFrom;                          // "line 7" of the units file, "pool", or empty
  profile::Json values = profile::Json::object();  // as written, secrets fingerprinted
  std::vector<StepResult> steps;
  Verdict verdict = Verdict::kFailed;
  std::string reason;  // empty for done
  double seconds = 0;
};

// "done", "failed", "skipped", "stopped".
std::string_view VerdictWord(Verdict verdict);

// The terminal's line: "DONE IMEI 356938035643809 (12.4 s)",
// "FAILED IMEI 356938035643809: SetApn did not take". A unit whose IMEI was
// never read is named by its port.
std::string VerdictLine(const UnitReport& report);

// The report file's line, newline included.
std::string ReportLine(const UnitReport& report);

// The values with each secret (passwords, keys) as the store's fingerprint.
profile::Json ProtectedValues(const profile::Json& values, const history::SecretPolicy& policy);

}  // namespace tarvo::station
