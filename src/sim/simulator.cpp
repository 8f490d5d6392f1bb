/*
 * Starts the simulated device: it resolves the starting settings, opens a pseudo-terminal and two
 * event descriptors, optionally announces the port, then hands all of it to a Device that runs on
 * a worker thread. stop_ asks that thread to end; done_ is signalled by the thread once Run
 * returns and the port entry is gone. Stop signals stop_ and joins, and the destructor calls Stop.
 */
#include "sim/simulator.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "sim/state_file.h"
#include "sys/atomic_file.h"

namespace tarvo::sim {
namespace {

// Adds 1 to the eventfd counter, making it readable. The write result is ignored: if it fails on a
// full counter, that counter is already non-zero and readable.
void Signal(int eventFd) {
  const std::uint64_t one = 1;
  (void)!::write(eventFd, &one, sizeof one);
}

}  // namespace

std::unique_ptr<Simulator> Simulator::Start(SimulatorOptions options, std::string& error) {
  std::unique_ptr<Simulator> sim(new Simulator());
  DeviceState state = std::move(options.state);
  // A state file that exists replaces options.state; a missing one leaves options.state in place
  // rather than the defaults.
  if (!options.statePath.empty()) {
    auto loaded = LoadStateFile(options.statePath);
    if (!loaded) {
      error = loaded.error();
      return nullptr;
    }
    if (loaded->existed) state = std::move(loaded->state);
    sys::RemoveStaleTemporaries(options.statePath);
  }
  // Runs after loading, so its changes apply on top of the file.
  if (options.adjustState) options.adjustState(state);

  auto pty = sys::OpenPseudoTerminal();
  if (!pty) {
    error = "no pseudo-terminal available";
    return nullptr;
  }
  sim->stop_ = sys::UniqueFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  sim->done_ = sys::UniqueFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!sim->stop_.valid() || !sim->done_.valid()) {
    error = "cannot create an event descriptor";
    return nullptr;
  }
  sim->portPath_ = pty->portPath;
  if (options.registerPort) {
    const auto folder =
        options.portsFolder.empty() ? ports::VirtualPortFolder() : options.portsFolder;
    auto entry =
        ports::RegisterVirtualPort(folder, {sim->portPath_, ports::kSimulatedDeviceDescription});
    if (!entry) {
      error = entry.error();
      return nullptr;
    }
    sim->entry_ = std::move(*entry);
  }
  sim->faults_ = options.faults;
  DeviceConfig config{std::move(state), options.statePath, options.behaviour, options.baud,
                      std::move(options.trace)};
  sim->device_ = std::make_unique<Device>(std::move(*pty), std::move(config), sim->faults_);
  // Started last, once every member is set. The raw pointer stays valid because the destructor
  // joins the thread before members are destroyed.
  sim->thread_ = std::thread([s = sim.get()] { s->Serve(); });
  return sim;
}

void Simulator::Serve() {
  // end_ is stored before done_ is signalled, so a waiter woken by doneFd() reads the final end.
  end_ = device_->Run(stop_.get());
  // The entry goes as soon as the device does, so that the program sees an
  // unplug as the port vanishing from its list.
  entry_.reset();
  Signal(done_.get());
}

void Simulator::Stop() {
  // A second Stop, or a Simulator whose thread never started, returns at once.
  if (!thread_.joinable()) return;
  Signal(stop_.get());
  thread_.join();
}

}  // namespace tarvo::sim
