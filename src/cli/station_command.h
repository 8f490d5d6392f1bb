// tarvoconfig-cli station: many units in a row, a verdict line each on
// standard output.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace tarvo::cli {

void PrintStationHelp(std::ostream& out);
int StationCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace tarvo::cli
