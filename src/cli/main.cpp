// tarvoconfig-cli: the operations without the window, for scripts and checks.
#include <iostream>
#include <string>
#include <vector>

#include "cli/ports_command.h"
#include "cli/run_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "run") {
    return tarvo::cli::RunCommand(std::span(args).subspan(1), std::cout, std::cerr);
  }
  if (!args.empty() && args[0] == "ports") {
    return tarvo::cli::PortsCommand(std::span(args).subspan(1), std::cout, std::cerr);
  }
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    tarvo::cli::PrintRunHelp(std::cout);
    return tarvo::cli::kAllSucceeded;
  }
  std::cerr << "tarvoconfig-cli: expected a command: run (see tarvoconfig-cli --help)\n";
  return tarvo::cli::kUsageError;
}
