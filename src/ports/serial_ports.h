// The serial ports present in the machine: the hardware ones the platform
// reports, and the live entries of the virtual-port folder. The port dialog
// lists them; the window and the about box ask whether the open one is still
// there after every device change.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ports/virtual_port_folder.h"

namespace tarvo::ports {

struct SerialPort {
  std::string path;         // the port's name: /dev/ttyUSB0, or COM7 on Windows
  std::string description;  // tells two adapters apart, e.g. "FTDI FT232R USB UART (serial A9)"

  bool operator==(const SerialPort&) const = default;
};

// What SerialChannel::OpenPort takes for a port of the list: the path itself
// where ports are device files, \\.\COM7 for COM7 on Windows (a name that is
// already such a path is kept).
std::string DevicePath(std::string_view portName);

// "%s : %s": the path, " : ", the description.
std::string PortEntryText(const SerialPort& port);

// The order of the port list: the entry texts alphabetically, letter case
// ignored (ties by byte), so /dev/ttyUSB10 comes before /dev/ttyUSB2.
bool PortEntryLess(const SerialPort& a, const SerialPort& b);

// Every present port, in the list's order. A path both the platform and the
// folder report appears once, as the platform describes it.
std::vector<SerialPort> ListSerialPorts(const std::filesystem::path& virtualFolder);
inline std::vector<SerialPort> ListSerialPorts() {
  return ListSerialPorts(VirtualPortFolder());
}

// True when a present port's path equals `name` exactly, letter case
// included. An empty name is never present.
bool IsPortPresent(std::string_view name, const std::filesystem::path& virtualFolder);
inline bool IsPortPresent(std::string_view name) {
  return IsPortPresent(name, VirtualPortFolder());
}

}  // namespace tarvo::ports
