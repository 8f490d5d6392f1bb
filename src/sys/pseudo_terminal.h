// A pseudo-terminal pair in raw mode: the device side (the master) for the
// simulated device and for scripted test peers, and the path of the port side
// (the slave) that the program opens like any serial port.
#pragma once

#include <optional>
#include <string>

#include "sys/unique_fd.h"

namespace tarvo::sys {

struct PseudoTerminal {
  UniqueFd master;
  std::string portPath;
  // Held open until the program has opened the port, so that the device side
  // does not see a hang-up before anyone has connected. Close it once the
  // program holds the port (or never, for a device that outlives its clients).
  UniqueFd slaveKeeper;
};

// nullopt when the system has no pseudo-terminal to give.
std::optional<PseudoTerminal> OpenPseudoTerminal();

}  // namespace tarvo::sys
