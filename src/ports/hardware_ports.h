// The serial ports the platform knows to be backed by hardware. One
// implementation per platform, chosen at build time (hardware_ports_linux.cpp
// asks udev).
#pragma once

#include <vector>

#include "ports/serial_ports.h"

namespace tarvo::ports {

// In no particular order; empty when the platform cannot be asked.
std::vector<SerialPort> ListHardwarePorts();

}  // namespace tarvo::ports
