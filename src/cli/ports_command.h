// `tarvoconfig-cli ports`: the serial ports present, as the port dialog lists
// them.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>

namespace tarvo::cli {

// `args` are the words after "ports". Plain output is one "path : description"
// entry a line, in the list's order; --json gives an array of objects with
// "path" and "description". Exit status 0, or 2 on a usage error.
int PortsCommand(std::span<const std::string> args, const std::filesystem::path& virtualFolder,
                 std::ostream& out, std::ostream& err);
// The same, with the virtual-port folder the environment names.
int PortsCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

void PrintPortsHelp(std::ostream& out);

}  // namespace tarvo::cli
