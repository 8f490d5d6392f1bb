// The virtual-port folder on Windows: there is none. A program that stands in
// for a serial device there (a virtual COM port driver, a pair of linked
// ports) registers a COM port with the system, and the port listing finds it
// like any other; the simulator, which would announce itself here, runs on
// Linux only.
#include <utility>

#include "ports/virtual_port_folder.h"

namespace tarvo::ports {

std::filesystem::path VirtualPortFolder() {
  return {};
}

std::vector<VirtualPort> ListVirtualPorts(const std::filesystem::path& /*folder*/) {
  return {};
}

std::vector<long> VirtualPortOwners(const std::filesystem::path& /*folder*/) {
  return {};
}

VirtualPortEntry::VirtualPortEntry(VirtualPortEntry&& other) noexcept
    : file_(std::exchange(other.file_, {})) {}

VirtualPortEntry& VirtualPortEntry::operator=(VirtualPortEntry&& other) noexcept {
  file_ = std::exchange(other.file_, {});
  return *this;
}

void VirtualPortEntry::Remove() {
  file_.clear();
}

sys::Result<VirtualPortEntry, std::string> RegisterVirtualPort(
    const std::filesystem::path& /*folder*/, const VirtualPort& /*port*/) {
  return sys::Fail(
      std::string("Windows has no virtual-port folder: register the port as a COM port instead"));
}

}  // namespace tarvo::ports
