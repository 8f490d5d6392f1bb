#include "cli/ports_command.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/run_command.h"
#include "cmdline/command_words.h"
#include "ports/serial_ports.h"

namespace tarvo::cli {

void PrintPortsHelp(std::ostream& out) {
  out << "usage: tarvoconfig-cli ports [--json]\n"
         "\n"
         "Lists the serial ports present, as the window's port dialog does: serial\n"
         "adapters and on-board serial ports, and the ports in the virtual-port folder\n"
         "(a running tarvo-sim is \"Simulated device\"). One \"PATH : DESCRIPTION\" a line;\n"
         "with --json an array of {\"path\", \"description\"} objects. The path is what\n"
         "`tarvoconfig-cli run --port` takes.\n";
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
    err << "tarvoconfig-cli: " << parsed.error() << " (see tarvoconfig-cli ports --help)\n";
    return kUsageError;
  }
  if (words.help()) {
    PrintPortsHelp(out);
    return kAllSucceeded;
  }
  const auto ports = ports::ListSerialPorts(virtualFolder);
  if (!json) {
    for (const auto& port : ports) out << ports::PortEntryText(port) << "\n";
    return kAllSucceeded;
  }
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& port : ports) {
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
