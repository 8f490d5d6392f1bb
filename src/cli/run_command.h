// `tarvoconfig-cli run`: opens a port, optionally connects, fills the
// in-memory form and runs named operations, printing the log as it grows.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace tarvo::cli {

// Exit statuses.
inline constexpr int kAllSucceeded = 0;
inline constexpr int kSomeFailed = 1;
inline constexpr int kUsageError = 2;

// `args` are the words after "run". The log goes to `out` byte for byte;
// usage and port errors go to `err` as one line.
int RunCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

void PrintRunHelp(std::ostream& out);

}  // namespace tarvo::cli
