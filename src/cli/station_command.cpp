/*
 * Runs the station subcommand: ReadOptions turns the words after "station" into StationOptions, or
 * into the one message a usage error prints. StationCommand then prepares a Station with a
 * TerminalFrontEnd, runs it until it ends, and reports a count line on standard error. An
 * InterruptWatch shares two atomics with the main path: `running` points at the station once it
 * exists, and `stopped` records a signal that came earlier. So a signal at any moment reaches the
 * station's Stop and ends any question the front end is waiting on.
 */
#include "cli/station_command.h"

#include <unistd.h>

#include <atomic>

#include <cstdio>
#include <optional>
#include <ostream>

#include "cli/interrupt_watch.h"
#include "cli/run_command.h"
#include "cli/terminal_front_end.h"
#include "cmdline/command_words.h"
#include "cmdline/number_text.h"
#include "ports/virtual_port_folder.h"
#include "station/station.h"
#include "sys/shown_text.h"

namespace tarvo::cli {

void PrintStationHelp(std::ostream& out) {
  out << "usage: tarvoconfig-cli station --profile BASE.json [--units UNITS.csv]\n"
         "         [--tests led1,led2,sound,vibro] [--ask] [--ports auto|virtual|PATH,...]\n"
         "         [--count N] [--report FILE] [--min-firmware X.Y.Z] [--again] [--db URL]\n"
         "\n"
         "Provisions units one after another, on several ports at once. Each unit\n"
         "that appears on a port is connected, identified (IMEI, IMSI, device ID,\n"
         "versions), given the base profile with its own values, written and read\n"
         "back, tested, disconnected and recorded in the device history; then its\n"
         "verdict is printed, one line a unit:\n"
         "\n"
         "  DONE IMEI 356938035643809 (12.4 s)\n"
         "  FAILED IMEI 356938035643809: SetApn did not take\n"
         "  SKIPPED IMEI 356938035643809: already provisioned\n"
         "\n"
         "The next unit on a port is taken once the last one was unplugged.\n"
         "\n"
         "  --profile FILE      the base profile every unit is given\n"
         "  --units FILE        CSV: a header of profile keys, a row per unit. A row whose\n"
         "                      voice.imei or data.device_id matches the unit is its row;\n"
         "                      rows with neither form a pool, each row given to one unit\n"
         "                      only (kept in the history store, named after the file)\n"
         "  --tests LIST        the hardware tests to run: led1 (green), led2 (red),\n"
         "                      sound, vibro; the device's acknowledgement counts\n"
         "  --ask               the operator confirms each test here, y or n\n"
         "  --ports auto|LIST   every port present or appearing (default), or these;\n"
         "                      \"virtual\": only the virtual-port folder's (simulated units)\n"
         "  --count N           end after N units\n"
         "  --report FILE       append one line of JSON per unit to FILE\n"
         "  --min-firmware VER  refuse a unit whose firmware is older\n"
         "  --again             provision a unit the history shows done with this profile\n"
         "  --db URL            the history store (see tarvoconfig-cli history --help)\n"
         "\n"
         "Ctrl-C stops taking units; those at work end their step, are disconnected\n"
         "and reported as stopped. Exit status: 0 when every unit was done or skipped,\n"
         "1 when any failed or was stopped, 2 on a usage error or a file or store\n"
         "that cannot be used, 130 or 143 after SIGINT or SIGTERM.\n";
}

namespace {

// Holds the parsed options until StationCommand moves them into Station::Prepare.
struct Usage {
  station::StationOptions options;
};

// Returns the first problem found, in the order the options are read, or nullopt; on nullopt with
// `help` set, `usage` is left unfilled.
std::optional<std::string> ReadOptions(std::span<const std::string> args, Usage& usage,
                                       bool& help) {
  cmdline::CommandWords words;
  CLI::Option* profile = words.Value("--profile");
  CLI::Option* units = words.Value("--units");
  CLI::Option* tests = words.Value("--tests");
  CLI::Option* ports = words.Value("--ports");
  CLI::Option* count = words.Value("--count");
  CLI::Option* report = words.Value("--report");
  CLI::Option* minFirmware = words.Value("--min-firmware");
  CLI::Option* db = words.Value("--db");
  bool ask = false;
  bool again = false;
  words.Flag("--ask", ask);
  words.Flag("--again", again);
  std::vector<std::string> stray;
  words.Words(stray);
  // Parse also refuses a value option given without its value, before any option is read here.
  if (auto parsed = words.Parse(args); !parsed) return parsed.error();
  help = words.help();
  if (help) return std::nullopt;
  // Only the first stray word is named in the message.
  if (!stray.empty()) return "unknown argument " + stray.front();
  station::StationOptions& o = usage.options;
  // An option given more than once keeps its last value.
  const auto last = [](CLI::Option* option) { return cmdline::CommandWords::LastOf(option); };
  o.profilePath = last(profile).value_or("");
  if (o.profilePath.empty()) return std::string("--profile FILE is required");
  o.unitsPath = last(units);
  if (auto list = last(tests)) {
    auto parsed = station::ParseTests(*list);
    if (!parsed) return "--tests: " + parsed.error();
    o.tests = std::move(*parsed);
  }
  o.ask = ask;
  o.again = again;
  // "virtual" keeps hardware ports out and adds no port path; "auto" leaves the options as they
  // are.
  if (auto list = last(ports); list && *list == "virtual") {
    o.hardwarePorts = false;
  } else if (list && *list != "auto") {
    // Splits on commas: "a,b" gives two ports and "a," gives just a, since what follows the last
    // comma is then empty; ",a" or "a,,b" holds an empty path and is refused.
    for (std::string_view rest = *list; !rest.empty();) {
      const auto comma = rest.find(',');
      const std::string path(rest.substr(0, comma));
      if (path.empty()) return "bad value for --ports: \"" + *list + "\"";
      o.ports.push_back(path);
      rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    // Reached only by an empty --ports value, where the loop never runs.
    if (o.ports.empty()) return std::string("bad value for --ports: \"\"");
  }
  if (auto text = last(count)) {
    const auto n = cmdline::ParseNumber<unsigned>(*text);
    // Zero is refused along with text that is no number, so --count 0 is a usage error rather than
    // a run of no units.
    if (!n || *n == 0) return "bad value for --count: \"" + *text + "\"";
    o.count = *n;
  }
  o.reportPath = last(report);
  if (auto text = last(minFirmware)) {
    auto version = station::ParseFirmwareVersion(*text);
    // The text must print back exactly as FirmwareText gives it, so a version that parses but is
    // spelt another way is refused.
    if (!version || station::FirmwareText(*version) != *text) {
      return "bad value for --min-firmware: \"" + *text + "\" (want X.Y.Z)";
    }
    o.minFirmware = std::move(version);
  }
  // The store target, spool path and virtual folder are filled even when their options are absent.
  o.store = history::ResolveStoreTarget(last(db));
  o.spoolPath = history::DefaultSpoolPath();
  o.virtualFolder = ports::VirtualPortFolder();
  return std::nullopt;
}

}  // namespace

int StationCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  Usage usage;
  bool help = false;
  if (auto problem = ReadOptions(args, usage, help)) {
    err << "tarvoconfig-cli: " << sys::ShownText(*problem)
        << " (see tarvoconfig-cli station --help)\n";
    return kUsageError;
  }
  if (help) {
    PrintStationHelp(out);
    return kAllSucceeded;
  }
  // Questions are read from standard input by its descriptor, not through a stream.
  TerminalFrontEnd frontEnd(out, err, STDIN_FILENO);
  // Watched before the station starts any thread (its history's among them),
  // so that every thread it starts leaves the signals to the watch.
  std::atomic<station::Station*> running{nullptr};
  // Set by the handler, so a signal that comes before `running` holds the station is not lost.
  std::atomic<bool> stopped{false};
  InterruptWatch interrupts([&] {
    stopped = true;
    if (station::Station* station = running.load()) station->Stop();
    frontEnd.Interrupt();
  });
  auto prepared = station::Station::Prepare(std::move(usage.options), frontEnd);
  if (!prepared) {
    err << "tarvoconfig-cli: " << sys::ShownText(prepared.error()) << "\n";
    return kUsageError;
  }
  station::Station& station = **prepared;
  running = &station;
  if (stopped) station.Stop();  // a signal before the station could hear it
  const station::StationCounters counted = station.Run();
  // Nonzero when a signal ended the run; read only after Run returns.
  const int signal = interrupts.signal();
  char rate[32];
  // Units per hour as a whole number, rounded: 12.6 prints as 13.
  std::snprintf(rate, sizeof rate, "%.0f", counted.UnitsPerHour());
  // The summary goes through the front end's Problem, so it reaches standard error as one line
  // under the output lock.
  frontEnd.Problem(std::to_string(counted.done) + " done, " + std::to_string(counted.failed) +
                   " failed, " + std::to_string(counted.skipped) + " skipped, " +
                   std::to_string(counted.stopped) + " stopped; " + rate + " units per hour");
  // SIGINT (2) exits 130 and SIGTERM (15) exits 143, whatever the unit counts.
  if (signal != 0) return 128 + signal;
  // A skipped unit counts as success; any failed or stopped one makes the status 1.
  return counted.failed + counted.stopped > 0 ? kSomeFailed : kAllSucceeded;
}

}  // namespace tarvo::cli
