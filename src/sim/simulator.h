// The simulated device on a fresh pseudo-terminal, served on its own thread:
// what tests start in-process and what the tarvo-sim program wraps.
//
//   std::string error;
//   auto sim = tarvo::sim::Simulator::Start({}, error);
//   channel.OpenPort(sim->portPath());
//   sim->faults().Add(0x0303, {tarvo::sim::FaultKind::kNoReply});
//   ...
//   sim->Stop();  // or let it go out of scope
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "ports/virtual_port_folder.h"
#include "sim/device.h"
#include "sim/state_json.h"
#include "sys/unique_fd.h"

namespace tarvo::sim {

struct SimulatorOptions {
  // The settings to start with when there is no state file (yet).
  DeviceState state = DefaultDeviceState();
  // Loaded at start when it exists, rewritten after every accepted Set.
  std::filesystem::path statePath;
  // Applied after loading, e.g. a paired-device list from the command line.
  std::function<void(DeviceState&)> adjustState;
  Behaviour behaviour;
  std::uint32_t baud = 0;
  std::function<void(std::string_view)> trace;
  FaultPlan faults;
  // Announce the port in the virtual-port folder while running.
  bool registerPort = false;
  std::filesystem::path portsFolder;  // empty: ports::VirtualPortFolder()
};

class Simulator {
 public:
  // Opens a pseudo-terminal, loads the state and starts serving. nullptr and
  // `error` when any of that fails.
  static std::unique_ptr<Simulator> Start(SimulatorOptions options, std::string& error);
  ~Simulator() { Stop(); }
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // The path a program opens, e.g. /dev/pts/7.
  const std::string& portPath() const { return portPath_; }
  // Scripted and random faults; may be changed while running.
  FaultPlan& faults() { return faults_; }
  DeviceState State() const { return device_->State(); }
  // Changes the settings in memory (not the state file), e.g. to give a Get
  // an odd value.
  void UpdateState(const std::function<void(DeviceState&)>& change) {
    device_->UpdateState(change);
  }

  // Ends serving, removes the port entry and waits for the thread. Safe to
  // call twice.
  void Stop();
  // Readable once the device has stopped serving on its own (unplugged, port
  // failed) or was stopped; for a caller that waits on several things.
  int doneFd() const { return done_.get(); }
  // How serving ended; meaningful once doneFd() is readable.
  DeviceEnd end() const { return end_.load(); }

 private:
  Simulator() = default;
  void Serve();

  std::string portPath_;
  FaultPlan faults_;
  std::unique_ptr<Device> device_;
  sys::UniqueFd stop_;
  sys::UniqueFd done_;
  std::optional<ports::VirtualPortEntry> entry_;
  std::atomic<DeviceEnd> end_{DeviceEnd::kStopped};
  std::thread thread_;
};

}  // namespace tarvo::sim
