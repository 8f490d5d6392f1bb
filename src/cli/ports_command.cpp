#include "cli/ports_command.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/run_command.h"
#include "cmdline/command_words.h"
#include "ports/serial_ports.h"
#include "sys/shown_text.h"

namespace tarvo::cli {

void PrintPortsHelp(std::ostream& out) {
  out << "usage: tarvoconfig-cli ports [--json]\n"
         "\n"
         "Lists the serial ports present, as the window's port dialog does: serial\n"
         "adapters and on-board serial ports, and the ports in the virtual-port folder\n"
         "(a running tarvo-sim is \"Simulated device\"). One \"PATH : DESCRIPTION\" a line;\n"
         "with --json an array of {\"path\", \"description\"} objects. The path is what\n"
         "`tarvoconfig-cli run --port` takes. Control characters in a description are\n"
         "shown as \\xNN; a port whose path cannot be shown exactly is left out, and\n"
         "standard error says so.\n";
}

int PortsCommand(std::span<const std::string> args, const std::filesystem::path& virtualFolder,
                 std::ostream& out, std::ostream& err) {
  bool json = false;
  cmdline::CommandWords words("unknown argument ");
  words.Flag("--json", json);
  std::vector<std::string> extra;
  words.Words(extra);
  auto parsed = words.Parse(args);
  if (parsed && !extra.empty()) parsed = sys::Fail("unknown argument " + extra.front());
  if (!parsed) {
    err << "tarvoconfig-cli: " << sys::ShownText(parsed.error())
        << " (see tarvoconfig-cli ports --help)\n";
    return kUsageError;
  }
  if (words.help()) {
    PrintPortsHelp(out);
    return kAllSucceeded;
  }
  // A path is what --port takes: one that would come out altered (not
  // UTF-8, or a control character on a terminal) would name no port, so it
  // is left out and said so. A description is only read: it is escaped.
  std::vector<ports::SerialPort> shown;
  for (auto& port : ports::ListSerialPorts(virtualFolder)) {
    if (json ? sys::IsUtf8(port.path) : sys::ShowsExactly(port.path)) {
      shown.push_back(std::move(port));
    } else {
      err << "tarvoconfig-cli: left out a port whose path cannot be shown exactly: "
          << sys::ShownText(port.path) << "\n";
    }
  }
  if (!json) {
    for (const auto& port : shown) out << sys::ShownText(ports::PortEntryText(port)) << "\n";
    return kAllSucceeded;
  }
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& port : shown) {
    list.push_back({{"path", port.path}, {"description", port.description}});
  }
  // A device's own strings need not be valid UTF-8.
  out << list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
  return kAllSucceeded;
}

int PortsCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  return PortsCommand(args, ports::VirtualPortFolder(), out, err);
}

}  // namespace tarvo::cli
