#include "sim/command_line.h"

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
                         (default: all but unplug)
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

bool ParseCommandLine(std::span<const std::string_view> args, CommandLine& out,
                      std::string& error) {
  SimulatorOptions& o = out.options;
  o.registerPort = true;
  std::optional<unsigned> percent;
  std::vector<FaultKind> kinds;
  std::uint32_t seed = 1;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const auto value = [&](std::string_view& v) {
      if (i + 1 >= args.size()) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    const auto bad = [&](std::string_view v) {
      error = "bad value for " + std::string(arg) + ": \"" + std::string(v) + "\"";
      return false;
    };
    std::string_view v;
    if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--trace") {
      o.trace = [](std::string_view line) {
        std::fprintf(stderr, "tarvo-sim: %.*s\n", static_cast<int>(line.size()), line.data());
      };
    } else if (arg == "--no-register") {
      o.registerPort = false;
    } else if (arg == "--state") {
      if (!value(v)) return false;
      if (v.empty()) return bad(v);
      o.statePath = std::string(v);
    } else if (arg == "--connect-delay") {
      unsigned ms = 0;
      if (!value(v)) return false;
      if (!ParseNumber(v, ms)) return bad(v);
      o.behaviour.connectDelay = std::chrono::milliseconds(ms);
    } else if (arg == "--baud") {
      if (!value(v)) return false;
      if (!ParseNumber(v, o.baud) || o.baud == 0) return bad(v);
    } else if (arg == "--aux") {
      std::vector<AuxDevice> list;
      if (!value(v)) return false;
      if (!ParseAuxList(v, list)) return bad(v);
      o.adjustState = [list](DeviceState& s) { s.auxDevices = list; };
    } else if (arg == "--fault") {
      if (!value(v)) return false;
      if (!AddFaultOption(o.faults, v, error)) return false;
    } else if (arg == "--random-faults") {
      unsigned pct = 0;
      if (!value(v)) return false;
      if (!ParseNumber(v, pct) || pct > 100) return bad(v);
      percent = pct;
    } else if (arg == "--fault-kinds") {
      if (!value(v)) return false;
      for (std::string_view name : Split(v, ',')) {
        const auto kind = ParseFaultKind(name);
        if (!kind) return bad(v);
        kinds.push_back(*kind);
      }
    } else if (arg == "--seed") {
      if (!value(v)) return false;
      if (!ParseNumber(v, seed)) return bad(v);
    } else {
      error = "unknown option " + std::string(arg);
      return false;
    }
  }
  if (percent) o.faults.SetRandom(seed, *percent, kinds);
  return true;
}

}  // namespace tarvo::sim
