// tarvoconfig-cli: the operations without the window, for scripts and checks.
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#ifdef TARVO_HISTORY
#include "cli/history_command.h"
#include "cli/station_command.h"
#endif
#include "cli/ports_command.h"
#include "cli/profile_commands.h"
#include "cli/run_command.h"
#include "cli/standard_streams.h"

namespace {

// Output that never arrived is an error. A run reports its own; an
// interrupted one keeps its signal's status.
int Finish(int status) {
  // The flush decides whether the output arrived. A failed flush turns a success or kSomeFailed
  // into a usage error; usage errors and statuses above 128, such as 130 after SIGINT, are kept as
  // they are.
  const bool written = static_cast<bool>(std::cout.flush());
  if (written || status == tarvo::cli::kUsageError || status > 128) return status;
  std::cerr << "tarvoconfig-cli: cannot write standard output\n";
  return tarvo::cli::kUsageError;
}

// The history lines appear only in builds with TARVO_HISTORY, as in the command table below.
void PrintHelp(std::ostream& out) {
  out << "usage: tarvoconfig-cli COMMAND [OPTIONS]\n"
         "\n"
         "  run     run named operations against the device, the log on standard output\n"
         "  read    read every setting of the device into a profile\n"
         "  write   write a profile into the device, then read every setting back\n"
         "  diff    print each setting whose value differs between device and profile\n"
         "  ports   list the serial ports present\n"
#ifdef TARVO_HISTORY
         "  history list what was read and written, per unit, and by whom\n"
         "  station provision unit after unit, on several ports at once\n"
#endif
         "\n"
#ifdef TARVO_HISTORY
         "run, read, write and diff record what they do in the device history: the\n"
         "store --db URL names (an SQLite file or postgresql://...), else TARVOCONFIG_DB,\n"
         "else the default file (see tarvoconfig-cli history --help).\n"
         "\n"
#endif
         "tarvoconfig-cli COMMAND --help tells more about each.\n";
}

using Command = int (*)(std::span<const std::string>, std::ostream&, std::ostream&);

// Plain wrappers, so that these commands fit the table's Command pointer type.
int Ports(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  return tarvo::cli::PortsCommand(args, out, err);
}

int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  return tarvo::cli::RunCommand(args, out, err);
}

// The profile commands draw a progress bar when standard error is a terminal.
template <int (*Profile)(std::span<const std::string>, std::ostream&, std::ostream&,
                         const tarvo::cli::SessionOptions&)>
int WithProgress(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  // Only progressBar is set; the timing keeps its defaults.
  return Profile(args, out, err, {.progressBar = tarvo::cli::StandardErrorIsTerminal()});
}

struct NamedCommand {
  std::string_view name;
  Command run;
};

// The first argument is compared with these names in order, and the same order lists them in the
// error message below.
constexpr NamedCommand kCommands[] = {
    {"run", Run},
    {"read", WithProgress<tarvo::cli::ReadCommand>},
    {"write", WithProgress<tarvo::cli::WriteCommand>},
    {"diff", WithProgress<tarvo::cli::DiffCommand>},
    {"ports", Ports},
#ifdef TARVO_HISTORY
    {"history", tarvo::cli::HistoryCommand},
    {"station", tarvo::cli::StationCommand},
#endif
};

}  // namespace

int main(int argc, char** argv) {
  // Without usable standard streams no command runs; the run ends with kUsageError.
  if (!tarvo::cli::PrepareStandardStreams()) {
    std::cerr << "tarvoconfig-cli: standard output is closed\n";
    return tarvo::cli::kUsageError;
  }
  // The program name is dropped, so args[0] is the command word.
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty()) {
    for (const auto& command : kCommands) {
      if (args[0] == command.name) {
        // The command sees only the words after its name, and its status passes through Finish.
        return Finish(command.run(std::span(args).subspan(1), std::cout, std::cerr));
      }
    }
  }
  // Help is looked for only after no command matched; no arguments at all falls through to the
  // error below.
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    PrintHelp(std::cout);
    return Finish(tarvo::cli::kAllSucceeded);
  }
  // The commands this build has, from the table: "run, read, ... or ports".
  std::string names;
  // With five commands, i = 0 adds nothing, 1 to 3 each add a comma and 4 adds " or ", giving run,
  // read, write, diff or ports.
  for (std::size_t i = 0; i < std::size(kCommands); ++i) {
    if (i > 0) names += i + 1 == std::size(kCommands) ? " or " : ", ";
    names += kCommands[i].name;
  }
  std::cerr << "tarvoconfig-cli: expected a command: " << names
            << " (see tarvoconfig-cli --help)\n";
  return tarvo::cli::kUsageError;
}
