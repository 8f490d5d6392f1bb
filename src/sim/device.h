// The simulated device on its pseudo-terminal: reads request frames, answers
// each, keeps its settings, commits the faults it is told to, paces what it
// sends. Runs on whichever thread calls Run.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string_view>

#include "sim/command_handlers.h"
#include "sim/device_state.h"
#include "sim/faults.h"
#include "sim/reply_wire.h"
#include "sys/pseudo_terminal.h"

namespace tarvo::sim {

struct DeviceConfig {
  DeviceState state;
  // Where accepted settings are kept; empty: nowhere.
  std::filesystem::path statePath;
  Behaviour behaviour;
  // Each byte takes 10 bit times at this rate, sent or received; 0: as fast
  // as it goes.
  std::uint32_t baud = 0;
  // Receives one line per request, reply and fault; empty: no trace.
  std::function<void(std::string_view)> trace;
};

enum class DeviceEnd { kStopped, kUnplugged, kPortFailed };

class Device {
 public:
  Device(sys::PseudoTerminal pty, DeviceConfig config, FaultPlan& faults);
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Serves requests until `stopFd` turns readable (an eventfd, a signalfd) or
  // the port is gone. Waits inside a reply (delays, pacing) end early too.
  DeviceEnd Run(int stopFd);

  DeviceState State() const;
  void UpdateState(const std::function<void(DeviceState&)>& change);

 private:
  enum class Sent { kDone, kStopped, kUnplugged, kFailed };

  Sent Serve(std::span<const std::uint8_t> message, int stopFd);
  Response Decide(CommandCode code, std::span<const std::uint8_t> data, const Fault* fault);
  Sent Transmit(const WirePlan& plan, int stopFd);
  bool WriteSome(std::span<const std::uint8_t> bytes, int stopFd, bool& stopped);
  void Unplug(int stopFd);
  void Trace(const std::string& line) const;

  sys::PseudoTerminal pty_;
  DeviceConfig config_;
  FaultPlan& faults_;
  mutable std::mutex stateMutex_;
  DeviceState state_;
};

// Sleeps for `duration` unless `stopFd` turns readable first; true if it did.
bool StopRequestedWithin(int stopFd, std::chrono::nanoseconds duration);

}  // namespace tarvo::sim
