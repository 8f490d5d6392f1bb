// Notices that the set of serial ports may have changed: an adapter plugged
// in or pulled out, a simulator started or stopped. Free of any toolkit: it
// offers one descriptor to wait on (a window wraps it in its event loop's
// socket notifier) and a call that takes what is pending and says whether
// anything changed. Whoever holds it decides when to look, so a change is
// never acted on in the middle of an operation.
//
//   DeviceMonitor monitor(ports::VirtualPortFolder());
//   QSocketNotifier notifier(monitor.fd(), QSocketNotifier::Read);
//   connect(&notifier, &QSocketNotifier::activated, [&] {
//     if (monitor.DrainChanges()) RefreshPortList();
//   });
//
// One implementation per platform, chosen at build time
// (device_monitor_linux.cpp: udev for the hardware, inotify for the folder,
// process descriptors for the owners of the folder's entries).
#pragma once

#include <filesystem>
#include <memory>

namespace tarvo::ports {

class DeviceMonitor {
 public:
  // Starts watching at once. Never fails as a whole: a source that cannot be
  // watched is left out, as watchesHardware() and watchesFolder() tell. The
  // folder is created if it does not exist, so that it can be watched.
  explicit DeviceMonitor(std::filesystem::path virtualFolder);
  ~DeviceMonitor();
  DeviceMonitor(const DeviceMonitor&) = delete;
  DeviceMonitor& operator=(const DeviceMonitor&) = delete;

  // Readable while a change may be pending; -1 when nothing is watched.
  int fd() const;
  // Takes every pending notice without waiting. True when the set of ports
  // may have changed since the last call (then list the ports again).
  bool DrainChanges();
  // Waits up to timeoutMs for a notice, then drains. For callers without an
  // event loop (tests, the command line).
  bool WaitForChange(int timeoutMs);

  // False where no device manager delivers hardware events (a container
  // without a udev daemon): plugging an adapter in then shows only after a
  // refresh by hand.
  bool watchesHardware() const;
  bool watchesFolder() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarvo::ports
