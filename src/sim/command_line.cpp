#include "sim/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "sim/option_text.h"
#include "wire/mac_text.h"

namespace tarvo::sim {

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

bool ParseAuxList(std::string_view text, std::vector<AuxDevice>& out) {
  out.clear();
  if (text == "none") return true;
  for (std::string_view item : Split(text, ',')) {
    const auto fields = Split(item, ':');
    unsigned type = 0, value = 0;
    if (fields.size() != 3 || !ParseNumber(fields[0], type) || type > 255 ||
        !ParseNumber(fields[2], value) || value > 255) {
      return false;
    }
    const auto mac = wire::ParseMacText(fields[1]);
    if (!mac) return false;
    out.push_back({static_cast<std::uint8_t>(type), *mac, static_cast<std::uint8_t>(value)});
  }
  return true;
}

namespace {

// The options as given: CLI11 finds them on the command line, in any order
// and also as --name=value; their values are read here, so that every
// message stays the program's own.
struct GivenOptions {
  CLI::App app;
  bool help = false;
  bool trace = false;
  bool noRegister = false;
  // A value option may appear without a value: CLI11 then records an empty
  // one, and the reader tells that from a value given empty.
  CLI::Option* Value(const std::string& name, CLI::MultiOptionPolicy policy) {
    return app.add_option(name)->expected(0, 1)->multi_option_policy(policy);
  }
  CLI::Option* state = nullptr;
  CLI::Option* connectDelay = nullptr;
  CLI::Option* baud = nullptr;
  CLI::Option* aux = nullptr;
  CLI::Option* faults = nullptr;
  CLI::Option* randomFaults = nullptr;
  CLI::Option* faultKinds = nullptr;
  CLI::Option* seed = nullptr;

  GivenOptions() {
    app.set_help_flag();
    app.allow_extras();
    app.add_flag("-h,--help", help);
    app.add_flag("--trace", trace);
    app.add_flag("--no-register", noRegister);
    using Policy = CLI::MultiOptionPolicy;
    state = Value("--state", Policy::TakeLast);
    connectDelay = Value("--connect-delay", Policy::TakeLast);
    baud = Value("--baud", Policy::TakeLast);
    aux = Value("--aux", Policy::TakeLast);
    faults = Value("--fault", Policy::TakeAll);
    randomFaults = Value("--random-faults", Policy::TakeLast);
    faultKinds = Value("--fault-kinds", Policy::TakeLast);
    seed = Value("--seed", Policy::TakeLast);
  }
};

// Reads the values of the options; the first problem ends it.
class ValueReader {
 public:
  ValueReader(std::span<const std::string_view> args, std::string& error)
      : args_(args), error_(error) {}

  // The option's last value; false when it was not given or (with `error`
  // set) given without a value.
  bool Take(const CLI::Option* option, std::string& value) {
    if (!ok() || option->count() == 0) return false;
    if (!HasValues(option)) return false;
    value = option->results().back();
    return true;
  }
  // False with `error` set when the option appeared without its value.
  bool HasValues(const CLI::Option* option) {
    const auto& values = option->results();
    if (std::find(values.begin(), values.end(), "") == values.end()) return true;
    const std::string name = option->get_name();
    for (std::size_t i = 0; i < args_.size(); ++i) {
      if (args_[i] == name && (i + 1 == args_.size() || args_[i + 1].starts_with("-"))) {
        return Fail(name + " needs a value");
      }
    }
    return true;
  }
  bool Bad(const CLI::Option* option, std::string_view value) {
    return Fail("bad value for " + option->get_name() + ": \"" + std::string(value) + "\"");
  }
  bool Fail(std::string message) {
    if (ok()) error_ = std::move(message);
    return false;
  }
  bool ok() const { return error_.empty(); }

 private:
  std::span<const std::string_view> args_;
  std::string& error_;
};

}  // namespace

bool ParseCommandLine(std::span<const std::string_view> args, CommandLine& out,
                      std::string& error) {
  GivenOptions given;
  // CLI11 takes the words last first.
  std::vector<std::string> words(args.rbegin(), args.rend());
  try {
    given.app.parse(words);
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return false;
  }
  error.clear();
  if (!given.app.remaining().empty()) {
    error = "unknown option " + given.app.remaining().front();
    return false;
  }

  SimulatorOptions& o = out.options;
  out.help = given.help;
  o.registerPort = !given.noRegister;
  if (given.trace) {
    o.trace = [](std::string_view line) {
      std::fprintf(stderr, "tarvo-sim: %.*s\n", static_cast<int>(line.size()), line.data());
    };
  }
  ValueReader read(args, error);
  std::string v;
  if (read.Take(given.state, v)) {
    if (v.empty()) return read.Bad(given.state, v);
    o.statePath = v;
  }
  if (read.Take(given.connectDelay, v)) {
    unsigned ms = 0;
    if (!ParseNumber(v, ms)) return read.Bad(given.connectDelay, v);
    o.behaviour.connectDelay = std::chrono::milliseconds(ms);
  }
  if (read.Take(given.baud, v) && (!ParseNumber(v, o.baud) || o.baud == 0)) {
    return read.Bad(given.baud, v);
  }
  if (read.Take(given.aux, v)) {
    std::vector<AuxDevice> list;
    if (!ParseAuxList(v, list)) return read.Bad(given.aux, v);
    o.adjustState = [list](DeviceState& s) { s.auxDevices = list; };
  }
  if (given.faults->count() > 0 && !read.HasValues(given.faults)) return false;
  for (const std::string& fault : given.faults->results()) {
    if (!AddFaultOption(o.faults, fault, error)) return false;
  }
  std::optional<unsigned> percent;
  if (read.Take(given.randomFaults, v)) {
    unsigned pct = 0;
    if (!ParseNumber(v, pct) || pct > 100) return read.Bad(given.randomFaults, v);
    percent = pct;
  }
  std::vector<FaultKind> kinds;
  if (read.Take(given.faultKinds, v)) {
    for (std::string_view name : Split(v, ',')) {
      const auto kind = ParseFaultKind(name);
      if (!kind) return read.Bad(given.faultKinds, v);
      kinds.push_back(*kind);
    }
  }
  std::uint32_t seed = 1;
  if (read.Take(given.seed, v) && !ParseNumber(v, seed)) return read.Bad(given.seed, v);
  if (!read.ok()) return false;
  if (percent) o.faults.SetRandom(seed, *percent, kinds);
  return true;
}

}  // namespace tarvo::sim
