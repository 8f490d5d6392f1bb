// The options of the tarvo-sim program.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "sim/simulator.h"

namespace tarvo::sim {

struct CommandLine {
  SimulatorOptions options;
  bool help = false;
};

// Fills `out` from the arguments (without the program name). False with
// `error` on an unknown option or a bad value.
bool ParseCommandLine(std::span<const std::string_view> args, CommandLine& out, std::string& error);

std::string UsageText();

// "none", or TYPE:MAC:VALUE[,TYPE:MAC:VALUE...] with decimal type and value.
bool ParseAuxList(std::string_view text, std::vector<AuxDevice>& out);

}  // namespace tarvo::sim
