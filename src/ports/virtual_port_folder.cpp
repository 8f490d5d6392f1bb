#include "ports/virtual_port_folder.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "ports/process_descriptor.h"
#include "sys/atomic_file.h"

namespace tarvo::ports {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEntrySuffix = ".port";

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// One entry per port path: a second registration of the same port (a
// pseudo-terminal number reused after a crash) replaces the stale entry.
std::string EntryName(const std::string& portPath) {
  std::string name;
  for (char c : portPath) {
    if (c == '/') {
      if (!name.empty()) name += '_';
    } else {
      name += c;
    }
  }
  return (name.empty() ? std::string("port") : name) + kEntrySuffix;
}

bool ProcessAlive(long pid) {
  if (pid <= 0) return true;  // no owner recorded: the port decides alone
  // A process descriptor is readable once the process has ended, even while
  // it waits to be reaped; kill() would still find such a zombie.
  const int process = OpenProcessDescriptor(static_cast<pid_t>(pid));
  if (process >= 0) {
    pollfd p{process, POLLIN, 0};
    const bool ended = ::poll(&p, 1, 0) > 0;
    ::close(process);
    return !ended;
  }
  if (errno == ESRCH) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// A serial port, real or pseudo, is a character device; a link or an entry
// to a file, a folder or a FIFO names no port, and opening one to find out
// could block or read a secret.
bool IsCharacterDevice(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

struct FileEntry {
  VirtualPort port;
  long pid = 0;  // the owner; 0 when none is recorded
};

std::optional<FileEntry> ReadFileEntry(const fs::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  VirtualPort port;
  long pid = 0;
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    if (key == "path") {
      port.path = value;
    } else if (key == "description") {
      port.description = value;
    } else if (key == "pid") {
      pid = std::strtol(value.c_str(), nullptr, 10);
    }
  }
  if (!IsCharacterDevice(port.path) || !ProcessAlive(pid)) return std::nullopt;
  if (port.description.empty()) port.description = kVirtualPortDescription;
  return FileEntry{std::move(port), pid};
}

std::optional<VirtualPort> ReadLinkEntry(const fs::path& link) {
  std::error_code ec;
  fs::path target = fs::read_symlink(link, ec);
  if (ec) return std::nullopt;
  if (target.is_relative()) target = link.parent_path() / target;
  if (!IsCharacterDevice(target.string())) return std::nullopt;
  return VirtualPort{target.lexically_normal().string(), kVirtualPortDescription};
}

}  // namespace

fs::path VirtualPortFolder() {
  if (const std::string dir = EnvOrEmpty("TARVOCONFIG_PORTS_DIR"); !dir.empty()) return dir;
  if (const std::string runtime = EnvOrEmpty("XDG_RUNTIME_DIR"); !runtime.empty()) {
    return fs::path(runtime) / "tarvoconfig" / "ports";
  }
  // /tmp is shared by every user: one folder per user keeps them apart.
  return fs::path("/tmp") / ("tarvoconfig-" + std::to_string(::getuid())) / "ports";
}

std::vector<VirtualPort> ListVirtualPorts(const fs::path& folder) {
  std::vector<VirtualPort> ports;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& entry = it->path();
    const std::string name = entry.filename().string();
    if (name.empty() || name.front() == '.') continue;  // temporaries being written
    std::error_code typeError;
    std::optional<VirtualPort> port;
    if (it->is_symlink(typeError)) {
      port = ReadLinkEntry(entry);
    } else if (it->is_regular_file(typeError)) {
      if (auto file = ReadFileEntry(entry)) port = std::move(file->port);
    }
    if (port) ports.push_back(std::move(*port));
  }
  std::sort(ports.begin(), ports.end(),
            [](const VirtualPort& a, const VirtualPort& b) { return a.path < b.path; });
  return ports;
}

std::vector<long> VirtualPortOwners(const fs::path& folder) {
  std::vector<long> owners;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    if (name.empty() || name.front() == '.' || !it->is_regular_file(typeError)) continue;
    if (auto file = ReadFileEntry(it->path()); file && file->pid > 0) owners.push_back(file->pid);
  }
  return owners;
}

VirtualPortEntry::VirtualPortEntry(VirtualPortEntry&& other) noexcept
    : file_(std::exchange(other.file_, {})) {}

VirtualPortEntry& VirtualPortEntry::operator=(VirtualPortEntry&& other) noexcept {
  if (this != &other) {
    Remove();
    file_ = std::exchange(other.file_, {});
  }
  return *this;
}

void VirtualPortEntry::Remove() {
  if (file_.empty()) return;
  std::error_code ec;
  fs::remove(file_, ec);
  file_.clear();
}

sys::Result<VirtualPortEntry, std::string> RegisterVirtualPort(const fs::path& folder,
                                                               const VirtualPort& port) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return sys::Fail("cannot create " + folder.string() + ": " + ec.message());
  const fs::path file = folder / EntryName(port.path);
  std::ostringstream text;
  text << "path=" << port.path << "\ndescription=" << port.description << "\npid=" << ::getpid()
       << "\n";
  // Written whole and renamed into place, so a folder watcher never sees a
  // half-written entry.
  if (auto written = sys::WriteFileAtomically(file, text.str(), {.newFileMode = 0644}); !written) {
    return sys::Fail(written.error());
  }
  return VirtualPortEntry(file);
}

}  // namespace tarvo::ports
