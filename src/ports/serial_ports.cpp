/*
 * Gathers hardware and virtual-folder ports into one sorted list; a presence check rebuilds that
 * whole list, rescanning hardware and folder on every call.
 */
#include "ports/serial_ports.h"

#include <algorithm>
#include <cctype>

#include "ports/hardware_ports.h"

namespace tarvo::ports {
namespace {

int CompareIgnoringCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    // The first differing byte after lowercasing decides: 'a' against 'B' gives -1.
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // When the strings are equal up to the shorter length, the shorter one sorts first.
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

std::string PortEntryText(const SerialPort& port) {
  return port.path + " : " + port.description;
}

bool PortEntryLess(const SerialPort& a, const SerialPort& b) {
  const std::string textA = PortEntryText(a);
  const std::string textB = PortEntryText(b);
  const int folded = CompareIgnoringCase(textA, textB);
  // Texts that differ only in letter case fall back to byte order, so COM1 sorts before com1 and
  // the order stays strict.
  return folded != 0 ? folded < 0 : textA < textB;
}

std::vector<SerialPort> ListSerialPorts(const std::filesystem::path& virtualFolder) {
  std::vector<SerialPort> ports = ListHardwarePorts();
  for (VirtualPort& port : ListVirtualPorts(virtualFolder)) {
    // This is a linear scan for each folder entry, and the comparison is exact, so two paths that
    // differ only in case both stay.
    const bool known = std::any_of(ports.begin(), ports.end(),
                                   [&](const SerialPort& p) { return p.path == port.path; });
    if (!known) ports.push_back({std::move(port.path), std::move(port.description)});
  }
  std::sort(ports.begin(), ports.end(), PortEntryLess);
  return ports;
}

bool IsPortPresent(std::string_view name, const std::filesystem::path& virtualFolder) {
  if (name.empty()) return false;
  const std::vector<SerialPort> ports = ListSerialPorts(virtualFolder);
  return std::any_of(ports.begin(), ports.end(),
                     [&](const SerialPort& p) { return p.path == name; });
}

}  // namespace tarvo::ports
