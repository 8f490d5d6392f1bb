// Two programs on one port: whichever of the window and the command-line
// front end has it first keeps it, and the other is refused without a byte
// reaching the device. Root is not stopped by the tty's exclusive flag, so
// for root the lock on the port is what refuses the second program.
#include <fcntl.h>
#include <unistd.h>

#include <QProcess>
#include <atomic>

#include "ui/menu_state.h"
#include "ui/window_fixture.h"

namespace tarvo::ui {
namespace {

// Whether a plain open of `path` gets through, as it does for root whatever
// the exclusive flag says.
bool PlainOpenGetsThrough(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

class PortSharingTest : public WindowTest {
 protected:
  // A device that counts the requests it hears.
  std::unique_ptr<sim::Simulator> StartDevice() {
    sim::SimulatorOptions options;
    options.behaviour.connectDelay = std::chrono::milliseconds(0);
    options.trace = [this](std::string_view line) {
      if (line.starts_with("->")) ++requests;
    };
    std::string error;
    auto device = sim::Simulator::Start(std::move(options), error);
    EXPECT_NE(device, nullptr) << error;
    return device;
  }

  static void StartCli(QProcess& cli, const std::string& port, const QString& operation) {
    cli.start(TARVO_CLI_PROGRAM, {"run", "--port", QString::fromStdString(port), operation});
    ASSERT_TRUE(cli.waitForStarted(5000));
  }

  std::atomic<int> requests{0};
};

TEST_F(PortSharingTest, TheCommandLineCannotOpenThePortOfTheConnectedWindow) {
  auto device = StartDevice();
  ASSERT_TRUE(device);
  ASSERT_TRUE(ConnectThroughPortDialog(window, device->portPath()));
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(window.portName(), device->portPath());
  if (::geteuid() == 0) {
    ASSERT_TRUE(PlainOpenGetsThrough(device->portPath())) << "root passes the exclusive flag";
  }
  const int before = requests.load();

  QProcess cli;
  StartCli(cli, device->portPath(), "GetApn");
  ASSERT_TRUE(cli.waitForFinished(10000));
  EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(cli.exitCode(), 2);
  EXPECT_EQ(cli.readAllStandardOutput().toStdString(),
            "Trying to open port " + device->portPath() + "...    error.\r\n");
  EXPECT_EQ(cli.readAllStandardError().toStdString(), "tarvoconfig-cli: cannot open port " +
                                                          device->portPath() +
                                                          ": it is held by another program\n");
  EXPECT_EQ(requests.load(), before) << "the refused program sent nothing";

  // The window's connection is untouched.
  const std::size_t mark = window.LogText().size();
  ASSERT_TRUE(window.RunButton(1113));
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(window.LogText().substr(mark), "Getting APN...   success.\r\n");
  ExpectMenu(window, kConnected);
}

TEST_F(PortSharingTest, TheWindowCannotOpenThePortOfARunningCommandLine) {
  // A device that answers nothing: the command line's read-all waits out
  // each of its 48 reads and holds the port for half a minute.
  auto device = StartDevice();
  ASSERT_TRUE(device);
  device->faults().AddForAny(sim::Fault{sim::FaultKind::kNoReply}, sim::FaultPlan::kForever);
  QProcess cli;
  StartCli(cli, device->portPath(), "ReadAllSettings");
  ASSERT_TRUE(QTest::qWaitFor([&] { return requests.load() > 0; }, 10000));
  if (::geteuid() == 0) {
    ASSERT_TRUE(PlainOpenGetsThrough(device->portPath())) << "root passes the exclusive flag";
  }

  EXPECT_FALSE(ConnectThroughPortDialog(window, device->portPath()));
  EXPECT_EQ(window.portName(), "");
  EXPECT_FALSE(channel.IsOpen());
  EXPECT_EQ(window.LogText(), "Trying to open port " + device->portPath() + "...    error.\r\n");
  ExpectMenu(window, kStartUp);

  // Once the command line has ended (SIGTERM: the wait ends, the port is
  // given up properly), the window gets the port.
  cli.terminate();
  ASSERT_TRUE(cli.waitForFinished(10000));
  EXPECT_EQ(cli.exitCode(), 143);
  device->faults().Clear();
  const std::size_t mark = window.LogText().size();
  ASSERT_TRUE(ConnectThroughPortDialog(window, device->portPath()));
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(window.LogText().substr(mark),
            OpenLine(device->portPath()) + "Connecting...   success.\r\n");
}

}  // namespace
}  // namespace tarvo::ui
