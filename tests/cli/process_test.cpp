// tarvoconfig-cli as a separate program: what signals and a dead standard
// output do to a run, and what a run leaves on its port.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/serial_channel.h"
#include "sim/simulator.h"
#include "support/scripted_peer.h"

extern char** environ;

namespace tarvo::cli {
namespace {

using testing::PeerIO;
using testing::ScriptedPeer;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where the program's standard output goes.
enum class Stdout { kFile, kDevFull, kClosed };

// One run of tarvoconfig-cli; standard error always to a file.
class CliProcess {
 public:
  CliProcess(std::vector<std::string> args, Stdout stdoutTo = Stdout::kFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    switch (stdoutTo) {
      case Stdout::kFile:
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        break;
      case Stdout::kDevFull:
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
        break;
      case Stdout::kClosed:
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
        break;
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath_.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    args.insert(args.begin(), TARVO_CLI_PROGRAM);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~CliProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    std::remove(outPath_.c_str());
    std::remove(errPath_.c_str());
  }

  void Signal(int signal) const { ::kill(pid_, signal); }
  // The exit status; nullopt when a signal ended the process instead.
  std::optional<int> Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
  }
  std::string Out() const { return Slurp(outPath_); }
  std::string Err() const { return Slurp(errPath_); }

 private:
  std::string outPath_ = ::testing::TempDir() + "tarvo_cli_out_" + std::to_string(::getpid());
  std::string errPath_ = ::testing::TempDir() + "tarvo_cli_err_" + std::to_string(::getpid());
  pid_t pid_ = -1;
};

// Whether the port's tty still carries the exclusive flag of a program that
// had it open. Opening it to ask works for root, whom the flag does not stop;
// anyone else is refused with EBUSY exactly when it is set.
bool ExclusiveFlagSet(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == EBUSY;
  int exclusive = 0;
  const bool set = ::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
  ::close(fd);
  return set;
}

// Ctrl-C or kill during a wait: the wait ends, the operation fails as on a
// timeout, nothing more is sent, the port is given up properly.
TEST(CliProcess, SigintOrSigtermDuringAWaitEndsTheRunCleanly) {
  for (const auto& [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
    SCOPED_TRACE(signal);
    ScriptedPeer peer;
    CliProcess cli({"run", "--port", peer.portPath(), "GetApn", "GetImei"});
    peer.Run([&](PeerIO& io) {
      if (io.ReadRequest()) cli.Signal(signal);  // never answered
    });
    peer.Join();
    EXPECT_EQ(cli.Wait(), std::optional(status)) << cli.Err();
    EXPECT_EQ(cli.Out(), "Trying to open port " + peer.portPath() +
                             "...   success.\r\n"
                             "Getting APN...   cmd sending error.\r\n");
    EXPECT_EQ(cli.Err(), "tarvoconfig-cli: interrupted\n");
    EXPECT_TRUE(peer.Unread().empty()) << "GetImei must not be sent";
    EXPECT_FALSE(ExclusiveFlagSet(peer.portPath()));
    link::SerialChannel again;
    EXPECT_TRUE(again.OpenPort(peer.portPath()));
  }
}

// A run killed outright cannot clean up. The simulated device, whose port it
// was, clears the flag once its client has gone; a plain pseudo-terminal
// shows that the flag would otherwise stay.
TEST(CliProcess, AKilledRunLeavesNoExclusiveFlagOnTheSimulatedPort) {
  std::atomic<bool> asked{false};
  sim::SimulatorOptions options;
  options.trace = [&](std::string_view line) {
    if (line.find("0303") != std::string_view::npos) asked = true;
  };
  options.faults.Add(0x0303, {sim::FaultKind::kNoReply}, sim::FaultPlan::kForever);
  std::string error;
  auto sim = sim::Simulator::Start(options, error);
  ASSERT_NE(sim, nullptr) << error;
  ScriptedPeer peer;

  for (const std::string& port : {peer.portPath(), sim->portPath()}) {
    SCOPED_TRACE(port);
    CliProcess cli({"run", "--port", port, "GetApn"});
    if (port == peer.portPath()) {
      peer.Run([](PeerIO& io) { io.ReadRequest(); });
      peer.Join();
    } else {
      for (int i = 0; i < 300 && !asked; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ASSERT_TRUE(asked);
    }
    cli.Signal(SIGKILL);
    EXPECT_EQ(cli.Wait(), std::nullopt);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(ExclusiveFlagSet(port), port == peer.portPath());
  }
}

TEST(CliProcess, AStandardOutputThatCannotTakeTheLogIsAnError) {
  struct Case {
    Stdout stdoutTo;
    std::string says;
  };
  const Case cases[] = {
      {Stdout::kDevFull, "tarvoconfig-cli: cannot write the log to standard output\n"},
      {Stdout::kClosed, "tarvoconfig-cli: standard output is closed\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    ScriptedPeer peer;
    CliProcess cli({"run", "--port", peer.portPath(), "SetMicGain"}, c.stdoutTo);
    EXPECT_EQ(cli.Wait(), std::optional(2));
    EXPECT_EQ(cli.Err(), c.says);
    EXPECT_TRUE(peer.Unread().empty());
  }
}

TEST(CliProcess, NoCommandNamesEveryCommandThisBuildHas) {
  CliProcess cli({"frobnicate"});
  EXPECT_EQ(cli.Wait(), std::optional(2));
#ifdef TARVO_HISTORY
  EXPECT_EQ(cli.Err(),
            "tarvoconfig-cli: expected a command: run, read, write, diff, ports, history or station"
            " (see tarvoconfig-cli --help)\n");
#else
  EXPECT_EQ(cli.Err(),
            "tarvoconfig-cli: expected a command: run, read, write, diff or ports"
            " (see tarvoconfig-cli --help)\n");
#endif
}

}  // namespace
}  // namespace tarvo::cli
