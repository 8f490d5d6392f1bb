// The virtual-port folder: a directory where programs that stand in for a
// serial device (our simulator, a socat pseudo-terminal) announce the port
// they offer, so that port discovery can list it beside the real ones.
//
// The folder is $TARVOCONFIG_PORTS_DIR when set, else
// $XDG_RUNTIME_DIR/tarvoconfig/ports, else /tmp/tarvoconfig-<uid>/ports.
// An entry is either a small text file written by RegisterVirtualPort
// ("path=...", "description=...", "pid=...") or a symbolic link made by hand
// whose target is the port. An entry whose port no longer exists or is not a
// character device, or whose owning process has ended (even one not reaped
// yet), counts as absent.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sys/result.h"

namespace tarvo::ports {

inline constexpr const char* kSimulatedDeviceDescription = "Simulated device";
// What a hand-made link entry is shown as.
inline constexpr const char* kVirtualPortDescription = "Virtual port";

struct VirtualPort {
  std::string path;
  std::string description;

  bool operator==(const VirtualPort&) const = default;
};

// The folder as the environment names it; nothing is created.
std::filesystem::path VirtualPortFolder();

// The present entries of `folder`, sorted by port path. A missing folder has
// none.
std::vector<VirtualPort> ListVirtualPorts(const std::filesystem::path& folder);
inline std::vector<VirtualPort> ListVirtualPorts() {
  return ListVirtualPorts(VirtualPortFolder());
}

// The processes that own the present entries of `folder` (entries written by
// RegisterVirtualPort). Watching them tells when an owner killed outright has
// left its entry behind.
std::vector<long> VirtualPortOwners(const std::filesystem::path& folder);

// An entry written into the folder; removing it (on destruction or with
// Remove) is how its owner says the port is gone.
class VirtualPortEntry {
 public:
  VirtualPortEntry() = default;
  explicit VirtualPortEntry(std::filesystem::path file) : file_(std::move(file)) {}
  VirtualPortEntry(VirtualPortEntry&& other) noexcept;
  VirtualPortEntry& operator=(VirtualPortEntry&& other) noexcept;
  VirtualPortEntry(const VirtualPortEntry&) = delete;
  VirtualPortEntry& operator=(const VirtualPortEntry&) = delete;
  ~VirtualPortEntry() { Remove(); }

  const std::filesystem::path& file() const { return file_; }
  // Idempotent; the entry no longer owns a file afterwards.
  void Remove();

 private:
  std::filesystem::path file_;
};

// Writes an entry for `port` into `folder` (created if need be), owned by this
// process. The entry appears whole or not at all: readers never see a
// half-written file. Fails with what went wrong when the folder cannot be
// written.
sys::Result<VirtualPortEntry, std::string> RegisterVirtualPort(const std::filesystem::path& folder,
                                                               const VirtualPort& port);

}  // namespace tarvo::ports
