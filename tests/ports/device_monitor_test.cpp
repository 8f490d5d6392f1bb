// Device-change notices from the virtual-port folder: a simulator starting and
// stopping, an owner killed outright, the folder itself removed. Hardware
// events need a udev daemon and a hand on a cable, so they are not here.
#include "ports/device_monitor.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "ports/serial_ports.h"
#include "sim/simulator.h"
#include "support/temp_folder.h"

namespace tarvo::ports {
namespace {

using tarvo::testing::TempFolder;

namespace fs = std::filesystem;

constexpr int kNoticeMs = 2000;
// Long enough for a notice already under way to arrive.
constexpr int kQuietMs = 200;

class DeviceMonitorTest : public ::testing::Test {
 protected:
  TempFolder temp;
};

TEST_F(DeviceMonitorTest, SimulatorStartAndStopAreNoticedAndNothingElseIs) {
  DeviceMonitor monitor(temp.ports());
  ASSERT_TRUE(monitor.watchesFolder());
  ASSERT_GE(monitor.fd(), 0);
  EXPECT_TRUE(fs::is_directory(temp.ports())) << "the folder is made so it can be watched";
  EXPECT_FALSE(monitor.WaitForChange(kQuietMs)) << "a quiet machine reports no change";

  sim::SimulatorOptions options;
  options.registerPort = true;
  options.portsFolder = temp.ports();
  std::string error;
  auto sim = sim::Simulator::Start(options, error);
  ASSERT_TRUE(sim) << error;
  ASSERT_TRUE(monitor.WaitForChange(kNoticeMs));
  EXPECT_TRUE(IsPortPresent(sim->portPath(), temp.ports()));
  const auto ports = ListSerialPorts(temp.ports());
  EXPECT_NE(std::find(ports.begin(), ports.end(), SerialPort{sim->portPath(), "Simulated device"}),
            ports.end());
  EXPECT_FALSE(monitor.WaitForChange(kQuietMs)) << "one start, one batch of notices";

  const std::string port = sim->portPath();
  sim->Stop();
  ASSERT_TRUE(monitor.WaitForChange(kNoticeMs));
  EXPECT_FALSE(IsPortPresent(port, temp.ports()));
}

// The entry of a killed owner stays in the folder: only the process
// descriptor tells. Its port must count as gone at once, even before the
// owner's parent has reaped it.
TEST_F(DeviceMonitorTest, AnOwnerKilledOutrightIsNoticed) {
  fs::create_directories(temp.ports());
  const pid_t owner = ::fork();
  ASSERT_GE(owner, 0);
  if (owner == 0) {
    ::pause();
    ::_exit(0);
  }
  std::ofstream(temp.ports() / "dev_null.port")
      << "path=/dev/null\ndescription=Simulated device\npid=" << owner << "\n";
  DeviceMonitor monitor(temp.ports());
  ASSERT_TRUE(IsPortPresent("/dev/null", temp.ports()));
  EXPECT_FALSE(monitor.WaitForChange(kQuietMs));

  ASSERT_EQ(::kill(owner, SIGKILL), 0);
  const bool noticed = monitor.WaitForChange(kNoticeMs);
  const bool presentAsZombie = IsPortPresent("/dev/null", temp.ports());
  ::waitpid(owner, nullptr, 0);
  EXPECT_TRUE(noticed);
  EXPECT_FALSE(presentAsZombie);
  EXPECT_TRUE(fs::exists(temp.ports() / "dev_null.port"));
}

TEST_F(DeviceMonitorTest, KeepsWatchingWhenTheFolderIsRemoved) {
  DeviceMonitor monitor(temp.ports());
  fs::remove_all(temp.ports());
  ASSERT_TRUE(monitor.WaitForChange(kNoticeMs));
  EXPECT_TRUE(monitor.watchesFolder());

  auto entry = RegisterVirtualPort(temp.ports(), {"/dev/zero", "Simulated device"});
  ASSERT_TRUE(entry) << entry.error();
  EXPECT_TRUE(monitor.WaitForChange(kNoticeMs));
  entry->Remove();
  EXPECT_TRUE(monitor.WaitForChange(kNoticeMs));
}

}  // namespace
}  // namespace tarvo::ports
