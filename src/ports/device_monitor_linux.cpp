// Device changes on Linux, gathered behind one epoll descriptor:
// - a udev monitor on the tty subsystem (adapters plugged in or pulled out);
//   without a udev daemon libudev hands out a monitor that never speaks;
// - an inotify watch on the virtual-port folder (entries written, renamed
//   into place, removed);
// - a process descriptor for each owner of a folder entry, because an owner
//   killed outright leaves its entry behind and no file event tells of it.
#include <poll.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <system_error>

#include "ports/device_monitor.h"
#include "ports/process_descriptor.h"
#include "ports/udev_handle.h"
#include "ports/virtual_port_folder.h"
#include "sys/unique_fd.h"

namespace tarvo::ports {
namespace {

using sys::UniqueFd;

constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                        IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// libudev quietly mutes the monitor when no daemon owns this control socket.
constexpr const char* kUdevControl = "/run/udev/control";

bool Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0;
}

}  // namespace

struct DeviceMonitor::Impl {
  std::filesystem::path folder;
  UniqueFd epoll;
  UdevPtr udevContext;
  UdevMonitorPtr udevMonitor;
  bool hardwareEvents = false;
  UniqueFd inotify;
  int folderWatch = -1;
  std::map<long, UniqueFd> owners;  // pid of an entry's owner → its process descriptor

  void Watch(int fd) const {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    (void)::epoll_ctl(epoll.get(), EPOLL_CTL_ADD, fd, &event);
  }
  void Unwatch(int fd) const { (void)::epoll_ctl(epoll.get(), EPOLL_CTL_DEL, fd, nullptr); }

  void StartUdev() {
    udevContext.reset(udev_new());
    if (!udevContext) return;
    udevMonitor.reset(udev_monitor_new_from_netlink(udevContext.get(), "udev"));
    if (!udevMonitor ||
        udev_monitor_filter_add_match_subsystem_devtype(udevMonitor.get(), "tty", nullptr) < 0 ||
        udev_monitor_enable_receiving(udevMonitor.get()) < 0) {
      udevMonitor.reset();
      return;
    }
    Watch(udev_monitor_get_fd(udevMonitor.get()));
    hardwareEvents = ::access(kUdevControl, F_OK) == 0;
  }

  void WatchFolder() {
    if (!inotify.valid() || folderWatch >= 0) return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    folderWatch = ::inotify_add_watch(inotify.get(), folder.c_str(), kFolderEvents);
  }

  void StartFolder() {
    inotify.reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!inotify.valid()) return;
    Watch(inotify.get());
    WatchFolder();
  }

  // Follows the owners of the entries now in the folder.
  void SyncOwners() {
    std::map<long, UniqueFd> next;
    for (long pid : VirtualPortOwners(folder)) {
      if (pid == ::getpid() || next.contains(pid)) continue;
      if (auto known = owners.find(pid); known != owners.end()) {
        next.emplace(pid, std::move(known->second));
        owners.erase(known);
        continue;
      }
      UniqueFd process(OpenProcessDescriptor(static_cast<pid_t>(pid)));
      if (!process.valid()) continue;  // gone already, or no process descriptors here
      Watch(process.get());
      next.emplace(pid, std::move(process));
    }
    for (auto& [pid, process] : owners) Unwatch(process.get());
    owners = std::move(next);
  }

  bool DrainUdev() {
    if (!udevMonitor) return false;
    bool changed = false;
    while (UdevDevicePtr device{udev_monitor_receive_device(udevMonitor.get())}) changed = true;
    return changed;
  }

  bool DrainFolder() {
    if (!inotify.valid()) return false;
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(inotify.get(), buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->mask & IN_IGNORED) folderWatch = -1;  // the folder itself went
        // Names with a leading dot are entries still being written.
        const bool temporary = event->len > 0 && event->name[0] == '.';
        if (!temporary) changed = true;
      }
    }
    if (folderWatch < 0) {
      WatchFolder();
      changed = true;
    }
    return changed;
  }

  bool DrainOwners() {
    bool changed = false;
    for (auto it = owners.begin(); it != owners.end();) {
      if (Readable(it->second.get())) {  // the owner has ended
        Unwatch(it->second.get());
        it = owners.erase(it);
        changed = true;
      } else {
        ++it;
      }
    }
    return changed;
  }
};

DeviceMonitor::DeviceMonitor(std::filesystem::path virtualFolder)
    : impl_(std::make_unique<Impl>()) {
  impl_->folder = std::move(virtualFolder);
  impl_->epoll.reset(::epoll_create1(EPOLL_CLOEXEC));
  if (!impl_->epoll.valid()) return;
  impl_->StartUdev();
  impl_->StartFolder();
  impl_->SyncOwners();
}

DeviceMonitor::~DeviceMonitor() = default;

int DeviceMonitor::fd() const {
  return impl_->epoll.valid() ? impl_->epoll.get() : -1;
}

bool DeviceMonitor::DrainChanges() {
  const bool hardware = impl_->DrainUdev();
  const bool folder = impl_->DrainFolder();
  const bool owners = impl_->DrainOwners();
  if (folder) impl_->SyncOwners();
  return hardware || folder || owners;
}

bool DeviceMonitor::WaitForChange(int timeoutMs) {
  if (fd() < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (DrainChanges()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd(), POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) == 0) return false;
  }
}

bool DeviceMonitor::watchesHardware() const {
  return impl_->hardwareEvents;
}
bool DeviceMonitor::watchesFolder() const {
  return impl_->folderWatch >= 0;
}

}  // namespace tarvo::ports
