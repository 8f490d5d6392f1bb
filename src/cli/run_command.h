// `tarvoconfig-cli run`: opens a port, optionally connects, fills the
// in-memory form and runs named operations, printing the log as it grows.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>

#include "link/device_link.h"
#include "protocol/command_map.h"

namespace tarvo::cli {

// Exit statuses; an interrupted run exits with 128 + the signal (130, 143).
inline constexpr int kAllSucceeded = 0;
inline constexpr int kSomeFailed = 1;
inline constexpr int kUsageError = 2;

// How long the link waits; tests shorten it.
struct RunTiming {
  std::uint32_t (*replyTimeoutMs)(protocol::CommandCode code) = &protocol::ReplyTimeoutMs;
  link::LinkTiming link{};
};

// `args` are the words after "run". The log goes to `out` byte for byte;
// usage and port errors go to `err` as one line, and so do notes on values
// that did not reach the device as given.
int RunCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
               const RunTiming& timing = {});

void PrintRunHelp(std::ostream& out);

}  // namespace tarvo::cli
