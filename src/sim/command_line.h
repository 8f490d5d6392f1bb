// The options of the tarvo-sim program.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sim/simulator.h"
#include "sys/result.h"

namespace tarvo::sim {

struct CommandLine {
  SimulatorOptions options;
  bool help = false;
};

// The options of the arguments (without the program name), or what is wrong
// with them: an unknown option or a bad value.
sys::Result<CommandLine, std::string> ParseCommandLine(std::span<const std::string_view> args);

std::string UsageText();

// "none", or TYPE:MAC:VALUE[,TYPE:MAC:VALUE...] with decimal type and value;
// nullopt when the text is neither.
std::optional<std::vector<AuxDevice>> ParseAuxList(std::string_view text);

}  // namespace tarvo::sim
