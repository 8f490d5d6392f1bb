/*
 * Implements the history command. ReadWords turns the arguments into HistoryWords and rejects bad
 * combinations, then HistoryCommand resolves the store from --db and dispatches. --info is tested
 * first, then init, which alone opens the store writable; every other path opens it read-only for
 * export, show or the filtered list. A missing SQLite file gives an empty listing or a "not made
 * yet" report instead of an error. Errors go to `err` behind the program's prefix, and the result
 * is kAllSucceeded, kSomeFailed or kUsageError.
 */
#include "cli/history_command.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>

#include "cli/output_file.h"
#include "cli/run_command.h"
#include "cmdline/command_words.h"
#include "history/event_json.h"
#include "history/migrations.h"
#include "history/service_record.h"
#include "history/spool.h"
#include "history/store.h"
#include "sys/atomic_file.h"
#include "sys/shown_text.h"

namespace tarvo::cli {
namespace {

using history::Answer;
using history::Store;
using history::StoredEvent;

// The parsed arguments: each optional stays empty when its option was not given, and each flag
// starts false.
struct HistoryWords {
  std::vector<std::string> words;  // "show EVENT", "export", "init" or nothing
  std::optional<std::string> imei;
  std::optional<std::string> deviceId;
  std::optional<std::string> since;
  std::optional<std::string> db;
  std::optional<std::string> html;
  bool json = false;
  bool csv = false;
  bool info = false;
  bool keepSecrets = false;
  bool help = false;
};

// Fills `words` and returns the first problem found as a message, or nullopt when the arguments
// are usable; HistoryCommand turns a message into kUsageError.
std::optional<std::string> ReadWords(std::span<const std::string> args, HistoryWords& words) {
  cmdline::CommandWords parser("unknown argument ");
  auto* imei = parser.Value("--imei");
  auto* deviceId = parser.Value("--device-id");
  auto* since = parser.Value("--since");
  auto* db = parser.Value("--db");
  auto* html = parser.Value("--html");
  parser.Flag("--json", words.json);
  parser.Flag("--csv", words.csv);
  parser.Flag("--info", words.info);
  parser.Flag("--keep-secrets", words.keepSecrets);
  parser.Words(words.words);
  if (auto parsed = parser.Parse(args); !parsed) return parsed.error();
  words.help = parser.help();
  words.imei = cmdline::CommandWords::LastOf(imei);
  words.deviceId = cmdline::CommandWords::LastOf(deviceId);
  words.since = cmdline::CommandWords::LastOf(since);
  words.db = cmdline::CommandWords::LastOf(db);
  words.html = cmdline::CommandWords::LastOf(html);
  // The two identity filters exclude each other, and so do the two output formats on the next
  // check.
  if (words.imei && words.deviceId) return "give --imei or --device-id, not both";
  if (words.json && words.csv) return "give --json or --csv, not both";
  // A date, or a time in UTC as events carry it.
  static const std::regex kSince(R"(\d{4}-\d{2}-\d{2}(T\d{2}:\d{2}(:\d{2}(\.\d{1,3})?)?Z?)?)");
  // regex_match must cover the whole value: 2026-12-01 and 2026-12-01T08:30:15.5Z pass, while
  // 2026-12-1 and 2026-12-01T8:30 fail for lacking two digits.
  if (words.since && !std::regex_match(*words.since, kSince)) {
    return "--since takes a date (2026-12-01) or a UTC time (2026-12-01T08:30)";
  }
  // The verb is the first positional word, or empty for the plain listing; the later counts
  // include it, so show needs exactly two words.
  const std::string verb = words.words.empty() ? "" : words.words.front();
  if (verb == "show" && words.words.size() != 2) return "history show takes one event id";
  // export takes no device ID in place of --imei and no extra words; a missing option fails here,
  // before any store is opened.
  if (verb == "export" && (!words.imei || !words.html || words.words.size() != 1)) {
    return "history export needs --imei N and --html FILE";
  }
  if (verb == "init" && words.words.size() != 1) return "history init takes no other words";
  if (!verb.empty() && verb != "show" && verb != "export" && verb != "init") {
    return "unknown argument " + verb;
  }
  // --keep-secrets only chooses how a new store is made, so listing, show and export refuse it.
  if (words.keepSecrets && verb != "init") return "--keep-secrets is for history init";
  return std::nullopt;
}

// Quotes a field only when it holds a comma, double quote, CR or LF, and doubles each inner quote:
// a"b,c becomes "a""b,c". Any other field passes unchanged.
std::string Csv(std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
  std::string quoted = "\"";
  for (const char c : field) {
    if (c == '"') quoted.push_back('"');
    quoted.push_back(c);
  }
  return quoted + "\"";
}

// Indents by two spaces; the replace handler writes invalid UTF-8 as replacement characters
// instead of throwing.
std::string Dump(const nlohmann::ordered_json& json) {
  return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string OrDash(const std::string& text) {
  return text.empty() ? "-" : text;
}

// Prints the events in the order given, as JSON, as CSV or as text lines. With no events, JSON
// still prints [] and CSV its header, so an empty history is well-formed output.
void PrintList(const std::vector<StoredEvent>& events, const HistoryWords& words,
               std::ostream& out) {
  if (words.json) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& stored : events) {
      auto json = history::EventToJson(stored.event);
      json.erase("changes");  // `history show` gives them
      list.push_back(std::move(json));
    }
    out << Dump(list) << "\n";
    return;
  }
  if (words.csv) {
    out << "id,at,kind,imei,imsi,device_id,operator,station,program,version,port\n";
    for (const auto& stored : events) {
      const auto& e = stored.event;
      // Ten fields, each followed by a comma and in the header's order, then the port closes the
      // row: eleven columns a line.
      for (const auto* field :
           {&e.id, &e.at, &e.kind, &e.identity.imei, &e.identity.imsi, &e.identity.deviceId,
            &e.operatorName, &e.station, &e.program, &e.programVersion}) {
        out << Csv(*field) << ",";
      }
      out << Csv(e.port) << "\n";
    }
    return;
  }
  for (const auto& stored : events) {
    const auto& e = stored.event;
    // Only the first 12 characters of the id are shown; substr leaves a shorter id whole.
    out << e.at << "  " << e.id.substr(0, 12) << "  " << e.kind << "  IMEI "
        << OrDash(e.identity.imei) << "  " << e.operatorName << "@" << e.station << "  " << e.port
        << "\n";
  }
}

void PrintEvent(const StoredEvent& stored, bool json, std::ostream& out) {
  const auto& e = stored.event;
  if (json) {
    out << Dump(history::EventToJson(e)) << "\n";
    return;
  }
  out << "event     " << e.id << "\n"
      << "at        " << e.at << "\n"
      << "kind      " << e.kind << "\n"
      << "by        " << e.operatorName << " at " << e.station << ", " << e.program << " "
      << e.programVersion << ", port " << e.port << "\n"
      << "unit      IMEI " << OrDash(e.identity.imei) << ", IMSI " << OrDash(e.identity.imsi)
      << ", device ID " << OrDash(e.identity.deviceId) << "\n";
  for (const auto& [key, version] : e.identity.versions) {
    out << "version   " << key << " " << version << "\n";
  }
  if (e.changes.empty()) out << "settings  none\n";
  for (const auto& change : e.changes) {
    out << "setting   " << change.key << ": " << history::ShownValue(change.before) << " → "
        << history::ShownValue(change.after) << "\n";
  }
  for (const auto& line : e.outcome) out << "outcome   " << line << "\n";
}

// Reports the store's location and engine, then its schema, event count, secret handling and
// creation time. An absent SQLite file is reported as not made yet and counts as success without
// opening anything; a store that fails to open or to answer gives kSomeFailed.
int Info(const history::StoreTarget& target, std::ostream& out, std::ostream& err) {
  out << "store     " << target.Described() << "\n"
      << "engine    " << (target.engine == history::Engine::kSqlite ? "SQLite" : "PostgreSQL")
      << "\n";
  if (target.engine == history::Engine::kSqlite && !std::filesystem::exists(target.location)) {
    out << "state     not made yet: it is made when the first event is recorded\n";
    return kAllSucceeded;
  }
  auto store = Store::Open(target, {.readOnly = true});
  if (!store.ok()) {
    err << "tarvoconfig-cli: " << store.error << "\n";
    return kSomeFailed;
  }
  auto info = store.value->Info();
  if (!info.ok()) {
    err << "tarvoconfig-cli: " << info.error << "\n";
    return kSomeFailed;
  }
  out << "schema    " << info.value.schemaVersion << "\n"
      << "events    " << info.value.events << "\n"
      << "secrets   " << (info.value.keepSecrets ? "kept in clear" : "kept as salted fingerprints")
      << "\n"
      << "created   " << info.value.createdAt << "\n";
  return kAllSucceeded;
}

// Opens the store writable, so that it is made now, then reports it through Info.
int Init(const history::StoreTarget& target, bool keepSecrets, std::ostream& out,
         std::ostream& err) {
  auto store = Store::Open(target, {.readOnly = false, .keepSecrets = keepSecrets});
  if (!store.ok()) {
    err << "tarvoconfig-cli: " << store.error << "\n";
    return kSomeFailed;
  }
  // secrets() is the store's own setting. An existing store that keeps fingerprints goes on
  // keeping them, so asking for clear secrets then is an error rather than a silent no.
  if (keepSecrets && !store.value->secrets().keepSecrets) {
    err << "tarvoconfig-cli: " << target.Described()
        << " already exists and keeps secrets as fingerprints; --keep-secrets applies to a new "
           "store only\n";
    return kSomeFailed;
  }
  // Releases the writable store before Info opens the same target again read-only.
  store.value.reset();
  return Info(target, out, err);
}

// Checks the output path before reading the store, so an unwritable path fails without a query. A
// unit with no events is a failure and writes no file.
int Export(Store& store, const HistoryWords& words, std::ostream& err) {
  const std::filesystem::path file = *words.html;
  if (auto problem = CannotWrite(file)) {
    err << "tarvoconfig-cli: " << *problem << "\n";
    return kSomeFailed;
  }
  auto record = store.UnitRecord(*words.imei);
  if (!record.ok()) {
    err << "tarvoconfig-cli: " << record.error << "\n";
    return kSomeFailed;
  }
  if (record.value.empty()) {
    err << "tarvoconfig-cli: no events of IMEI " << *words.imei << " in "
        << store.target().Described() << "\n";
    return kSomeFailed;
  }
  // The error text goes through ShownText before it reaches the terminal.
  const auto written =
      sys::WriteFileAtomically(file, history::ServiceRecordHtml(*words.imei, record.value));
  if (!written) {
    err << "tarvoconfig-cli: " << sys::ShownText(written.error()) << "\n";
    return kSomeFailed;
  }
  return kAllSucceeded;
}

}  // namespace

void PrintHistoryHelp(std::ostream& out) {
  out << "usage: tarvoconfig-cli history [--imei N | --device-id ID] [--since DATE]\n"
         "                               [--json | --csv] [--db URL]\n"
         "       tarvoconfig-cli history show EVENT [--json] [--db URL]\n"
         "       tarvoconfig-cli history export --imei N --html FILE [--db URL]\n"
         "       tarvoconfig-cli history --info [--db URL]\n"
         "       tarvoconfig-cli history init [--keep-secrets] [--db URL]\n"
         "\n"
         "Every connection, read and write the window and the command line make is\n"
         "recorded per unit: when (UTC), by whom, from which PC, each setting before and\n"
         "after. The first form lists the events newest first (--since: a date or a UTC\n"
         "time, 2026-12-01 or 2026-12-01T08:30). `show` gives one event's settings,\n"
         "before -> after (EVENT: its id, or at least its first 6 characters). `export`\n"
         "writes a printable service record of one unit. --info tells where the store\n"
         "is, its engine, schema and event count. `init` makes the store now; with\n"
         "--keep-secrets it keeps passwords and keys in clear instead of as salted\n"
         "fingerprints.\n"
         "\n"
         "The store is an SQLite file in $XDG_DATA_HOME/tarvoconfig (or\n"
         "~/.local/share/tarvoconfig), or the PostgreSQL database that --db or\n"
         "TARVOCONFIG_DB names (postgresql://user@host/db).\n";
}

// Usage errors return before the store is touched; --help wins over every other argument once
// parsing has succeeded.
int HistoryCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  HistoryWords words;
  if (auto error = ReadWords(args, words)) {
    err << "tarvoconfig-cli: " << *error << " (see tarvoconfig-cli history --help)\n";
    return kUsageError;
  }
  if (words.help) {
    PrintHistoryHelp(out);
    return kAllSucceeded;
  }
  const auto target = history::ResolveStoreTarget(words.db);
  const std::string verb = words.words.empty() ? "" : words.words.front();
  // --info is tested before the verb, so it wins over show, export or init given with it.
  if (words.info) return Info(target, out, err);
  if (verb == "init") return Init(target, words.keepSecrets, out, err);
  // Before the first event there is no file: an empty history, not a fault.
  if (verb.empty() && target.engine == history::Engine::kSqlite &&
      !std::filesystem::exists(target.location)) {
    PrintList({}, words, out);
    return kAllSucceeded;
  }
  auto store = Store::Open(target, {.readOnly = true});
  if (!store.ok()) {
    err << "tarvoconfig-cli: " << store.error << "\n";
    return kSomeFailed;
  }
  if (verb == "export") return Export(*store.value, words, err);
  if (verb == "show") {
    // ReadWords has ensured that show carries exactly one id, so words[1] exists.
    auto found = store.value->Find(words.words[1]);
    if (!found.ok()) {
      err << "tarvoconfig-cli: " << found.error << "\n";
      return kSomeFailed;
    }
    PrintEvent(found.value, words.json, out);
    return kAllSucceeded;
  }
  auto events = store.value->List({.imei = words.imei.value_or(""),
                                   .deviceId = words.deviceId.value_or(""),
                                   .since = words.since.value_or("")});
  if (!events.ok()) {
    err << "tarvoconfig-cli: " << events.error << "\n";
    return kSomeFailed;
  }
  PrintList(events.value, words, out);
  return kAllSucceeded;
}

}  // namespace tarvo::cli
