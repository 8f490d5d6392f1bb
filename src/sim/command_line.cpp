/*
 * Turns tarvo-sim's arguments into SimulatorOptions and holds its usage text. ParseCommandLine
 * registers every option with cmdline::CommandWords and lets it parse the arguments. It then walks
 * a fixed table of OptionSteps in order, checking and applying the values of each option given,
 * and returns the first failure as the error. The identity options and --aux are not applied at
 * once: they are gathered into an adjustState callback that runs on the DeviceState. Random faults
 * are set up after every step, so --seed and --fault-kinds count wherever they stand.
 */
#include "sim/command_line.h"

#include <cstdio>
#include <functional>
#include <optional>

#include "cmdline/command_words.h"
#include "cmdline/number_text.h"
#include "sim/state_json.h"
#include "wire/mac_text.h"

namespace tarvo::sim {

using cmdline::ParseNumber;
using cmdline::Split;

std::string UsageText() {
  return R"(Usage: tarvo-sim [options]

Simulates the device on a new pseudo-terminal. Prints the port path alone on
the first line of standard output once the port is ready, then serves until
interrupted (Ctrl-C, SIGTERM). While it runs the port is listed in the
virtual-port folder ($TARVOCONFIG_PORTS_DIR, else
$XDG_RUNTIME_DIR/tarvoconfig/ports) as "Simulated device".

Options:
  --state FILE           keep the settings in FILE (JSON): loaded at start,
                         rewritten atomically after every accepted Set
  --connect-delay MS     wait before Connect's second frame (default 300)
  --baud N               pace the line at N baud, 10 bits per byte, both ways
  --trace                print every request, reply and fault in hex on stderr
  --aux LIST             paired BLE devices: "none", or TYPE:MAC:VALUE[,...]
                         (type 0,3,4,5 gas analyzer, 1 token; e.g.
                         0:A1B2C3D4E5F6:15,1:C1C2C3C4C5C6:1)
  --imei DIGITS          the unit's IMEI (default 356938035643809)
  --imsi DIGITS          the unit's IMSI (default 250011234567890)
  --device-id TEXT       the unit's device ID (default TV0123456)
  --firmware TEXT        the firmware version the unit reports (default 4.3.7)
  --fault CODE:KIND[:PARAM[:FRAME]]
                         commit KIND on every request with CODE (hex, e.g.
                         0x0303, or "any"); repeatable. PARAM is the kind's
                         number (0 means 0, not the default), FRAME which
                         frame of a multi-frame reply
  --random-faults PCT    commit a random fault on PCT percent of requests
  --fault-kinds K,K...   the kinds --random-faults draws from
                         (default: all but unplug and forget)
  --seed N               seed of --random-faults (default 1)
  --no-register          do not list the port in the virtual-port folder
  --help                 show this text

Fault kinds:
  noreply                no reply at all
  wrongcode[:CODE]       reply with CODE, hex (0x0304) or decimal
                         (default: the request's code + 1)
  status[:S]             refuse with status S, 1..255 (default 14); nothing stored
  wronglength            one data byte too many
  overrun[:N]            data length byte N, 0..255 (default 4), above what is sent
  noise[:N]              N, 0..64 (default 3), junk bytes before the frame
  dropbyte               leave out the frame's middle byte
  gap[:MS]               MS (default 100) between the reply's bytes
  late[:MS]              reply only after MS (default 1000)
  unplug                 send half the frame, then close the port and exit
  forget                 acknowledge a Set as usual but store nothing
)";
}

// "none" yields an empty list, which differs from nullopt, the result for bad text. Each item
// needs exactly three colon-separated fields, and its type and value must each fit in a byte. The
// first bad item rejects the whole list. The type is not checked here against the known kinds. For
// example, "1:C1C2C3C4C5C6:1" gives {1, that MAC, 1}.
std::optional<std::vector<AuxDevice>> ParseAuxList(std::string_view text) {
  std::vector<AuxDevice> list;
  if (text == "none") return list;
  for (std::string_view item : Split(text, ',')) {
    const auto fields = Split(item, ':');
    if (fields.size() != 3) return std::nullopt;
    const auto type = ParseNumber<unsigned>(fields[0]);
    const auto value = ParseNumber<unsigned>(fields[2]);
    const auto mac = wire::ParseMacText(fields[1]);
    if (!type || *type > 255 || !value || *value > 255 || !mac) return std::nullopt;
    list.push_back({static_cast<std::uint8_t>(*type), *mac, static_cast<std::uint8_t>(*value)});
  }
  return list;
}

namespace {

using Checked = sys::Result<void, std::string>;

// The error names the option and quotes the rejected value.
Checked Bad(const CLI::Option* option, std::string_view value) {
  return sys::Fail("bad value for " + option->get_name() + ": \"" + std::string(value) + "\"");
}

// What an option's values do to the options. Each option's last value counts,
// but --fault's every value.
struct OptionStep {
  // The option whose values this step reads; steps for options not given are skipped.
  CLI::Option* option;
  // Gets every value the option was given, in order. It returns an error to stop parsing, or an
  // empty success.
  std::function<Checked(const std::vector<std::string>& values)> apply;
};

}  // namespace

// The options are found by CLI11 on the command line, in any order and also
// as --name=value; their values are read here, one option after the other,
// so that every message stays the program's own and the first problem in
// this order is the one reported.
sys::Result<CommandLine, std::string> ParseCommandLine(std::span<const std::string_view> args) {
  cmdline::CommandWords words;
  bool trace = false;
  bool noRegister = false;
  words.Flag("--trace", trace);
  words.Flag("--no-register", noRegister);
  CommandLine out;
  // A reference into `out`, so the steps write straight into the result.
  SimulatorOptions& o = out.options;
  // Left empty unless --random-faults is given; SetRandom is called only when it holds a value.
  std::optional<unsigned> percent;
  std::vector<FaultKind> kinds;
  std::uint32_t seed = 1;
  CLI::Option* state = words.Value("--state");
  CLI::Option* connectDelay = words.Value("--connect-delay");
  CLI::Option* baud = words.Value("--baud");
  CLI::Option* aux = words.Value("--aux");
  CLI::Option* imei = words.Value("--imei");
  CLI::Option* imsi = words.Value("--imsi");
  CLI::Option* deviceId = words.Value("--device-id");
  CLI::Option* firmware = words.Value("--firmware");
  // What makes one unit differ from the next: applied over the state, as the
  // device's own values, after the state file.
  nlohmann::json unit = nlohmann::json::object();
  // auxGiven tells "--aux none" (replace the list with an empty one) from no --aux at all (leave
  // the list alone).
  std::vector<AuxDevice> auxList;
  bool auxGiven = false;
  // Builds the step for one identity field. The last value goes into a JSON patch, such as
  // {"imei": v}, or {"versions": {"sw": v}} for the firmware. ApplyStateJson's own rules then
  // judge it on a default state. Only an accepted value is merged into `unit`.
  const auto unitValue = [&](CLI::Option* option, std::string_view key, bool version) {
    return [&, option, key, version](const auto& values) -> Checked {
      nlohmann::json change = nlohmann::json::object();
      if (version) {
        change["versions"]["sw"] = values.back();
      } else {
        change[std::string(key)] = values.back();
      }
      // A throwaway default state, so checking a value changes nothing that is kept.
      DeviceState probe = DefaultDeviceState();
      if (!ApplyStateJson(change, probe)) return Bad(option, values.back());
      // A merge patch, so the firmware's "versions" object and the other keys sit side by side in
      // `unit`.
      unit.merge_patch(change);
      return {};
    };
  };
  CLI::Option* faults = words.Value("--fault");
  CLI::Option* randomFaults = words.Value("--random-faults");
  CLI::Option* faultKinds = words.Value("--fault-kinds");
  CLI::Option* seedOption = words.Value("--seed");
  // The array order is the order in which values are checked. If --state and --baud are both bad,
  // the --state error is the one reported.
  const OptionStep steps[] = {
      {state,
       [&](const auto& values) -> Checked {
         // An empty path is refused; any other text is taken as the path.
         if (values.back().empty()) return Bad(state, values.back());
         o.statePath = values.back();
         return {};
       }},
      {connectDelay,
       [&](const auto& values) -> Checked {
         // 0 is accepted and means no wait between the two Connect frames.
         const auto ms = ParseNumber<unsigned>(values.back());
         if (!ms) return Bad(connectDelay, values.back());
         o.behaviour.connectDelay = std::chrono::milliseconds(*ms);
         return {};
       }},
      {baud,
       [&](const auto& values) -> Checked {
         const auto rate = ParseNumber<unsigned>(values.back());
         // 0 is refused; any positive rate is taken as given.
         if (!rate || *rate == 0) return Bad(baud, values.back());
         o.baud = *rate;
         return {};
       }},
      {aux,
       [&](const auto& values) -> Checked {
         auto list = ParseAuxList(values.back());
         if (!list) return Bad(aux, values.back());
         auxList = std::move(*list);
         auxGiven = true;
         return {};
       }},
      {imei, unitValue(imei, "imei", false)},
      {imsi, unitValue(imsi, "imsi", false)},
      {deviceId, unitValue(deviceId, "deviceId", false)},
      {firmware, unitValue(firmware, "", true)},
      {faults,
       [&](const auto& values) -> Checked {
         // Each --fault value is added in the order given, and the first bad one stops the parse.
         for (const std::string& fault : values) {
           if (auto added = AddFaultOption(o.faults, fault); !added) return added;
         }
         return {};
       }},
      {randomFaults,
       [&](const auto& values) -> Checked {
         const auto pct = ParseNumber<unsigned>(values.back());
         // A percentage, so values 0 to 100 are accepted.
         if (!pct || *pct > 100) return Bad(randomFaults, values.back());
         percent = *pct;
         return {};
       }},
      {faultKinds,
       [&](const auto& values) -> Checked {
         // Only the last --fault-kinds value is read. One unknown name rejects the whole option.
         for (std::string_view name : Split(values.back(), ',')) {
           const auto kind = ParseFaultKind(name);
           if (!kind) return Bad(faultKinds, values.back());
           kinds.push_back(*kind);
         }
         return {};
       }},
      {seedOption,
       [&](const auto& values) -> Checked {
         // Any value in the full 32-bit unsigned range is a valid seed.
         const auto number = ParseNumber<std::uint32_t>(values.back());
         if (!number) return Bad(seedOption, values.back());
         seed = *number;
         return {};
       }},
  };

  const std::vector<std::string> given(args.begin(), args.end());
  // Unknown options and malformed arguments fail here, before any value is checked.
  if (auto parsed = words.Parse(given, false); !parsed) return sys::Fail(parsed.error());
  // The help flag does not stop the steps below, so a bad value is still reported alongside
  // --help.
  out.help = words.help();
  o.registerPort = !noRegister;
  if (trace) {
    // A string_view need not end in a null, so its length is given to %.*s.
    o.trace = [](std::string_view line) {
      std::fprintf(stderr, "tarvo-sim: %.*s\n", static_cast<int>(line.size()), line.data());
    };
  }
  for (const OptionStep& step : steps) {
    if (step.option->count() == 0) continue;
    // The option's value is checked through CommandWords first, then the step applies it.
    if (auto checked = words.CheckValue(step.option); !checked) return sys::Fail(checked.error());
    if (auto applied = step.apply(cmdline::CommandWords::ValuesOf(step.option)); !applied) {
      return sys::Fail(applied.error());
    }
  }
  // This runs after all the steps, so the seed and the kinds are final whichever order they were
  // given in.
  if (percent) o.faults.SetRandom(seed, *percent, kinds);
  // The callback is set only when there is something to change. It owns moved copies, so it can
  // run after this function has returned.
  if (auxGiven || !unit.empty()) {
    o.adjustState = [auxGiven, auxList = std::move(auxList),
                     unit = std::move(unit)](DeviceState& s) {
      if (auxGiven) s.auxDevices = auxList;
      // Checked above, against the same rules.
      if (!unit.empty()) (void)ApplyStateJson(unit, s);
    };
  }
  return out;
}

}  // namespace tarvo::sim
