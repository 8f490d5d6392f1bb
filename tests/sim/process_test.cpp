// The tarvo-sim program as a user runs it: the port path on the first line,
// the port entry while it runs, a clean end on SIGTERM and SIGINT, and a state
// file that a SIGKILL at any moment leaves whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "ports/virtual_port_folder.h"
#include "sim_client.h"

extern char** environ;

namespace tarvo::sim::testing {
namespace {

// tarvo-sim as a child process, killed and reaped when the test ends.
class SimProcess {
 public:
  SimProcess(std::vector<std::string> args, const std::filesystem::path& portsDir) {
    int out[2];
    EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    args.insert(args.begin(), TARVO_SIM_PROGRAM);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"TARVOCONFIG_PORTS_DIR=" + portsDir.string()};
    for (char** e = environ; *e; ++e) {
      if (std::string_view(*e).starts_with("TARVOCONFIG_PORTS_DIR=")) continue;
      env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    EXPECT_EQ(::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    out_ = out[0];
  }
  ~SimProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    ::close(out_);
  }

  // The first line of its standard output, within a few seconds.
  std::string FirstLine() {
    std::string line;
    char c = 0;
    pollfd p{out_, POLLIN, 0};
    while (::poll(&p, 1, 5000) == 1 && ::read(out_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }
  void Signal(int signal) { ::kill(pid_, signal); }
  // The exit status, or 128 + the signal that ended it.
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

TEST(SimProcess, ListsItsPortWhileRunningAndRemovesItOnSigtermAndSigint) {
  for (int signal : {SIGTERM, SIGINT}) {
    TempFolder dir;
    SimProcess sim({"--connect-delay", "0"}, dir.root());
    const std::string port = sim.FirstLine();
    ASSERT_TRUE(port.starts_with("/dev/")) << port;
    EXPECT_EQ(ports::ListVirtualPorts(dir.root()),
              (std::vector<ports::VirtualPort>{{port, "Simulated device"}}));
    {
      SimClient client(port);
      EXPECT_EQ(client.Ask(cmd::kConnect), Bytes{1});
      EXPECT_TRUE(client.link().AwaitReply(cmd::kConnect, 1000));
    }
    sim.Signal(signal);
    EXPECT_EQ(sim.Wait(), 0);
    EXPECT_TRUE(ports::ListVirtualPorts(dir.root()).empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.root())) << "the entry file itself is gone";
  }
}

TEST(SimProcess, HelpAndBadOptions) {
  TempFolder dir;
  SimProcess help({"--help"}, dir.root());
  EXPECT_EQ(help.FirstLine(), "Usage: tarvo-sim [options]");
  EXPECT_EQ(help.Wait(), 0);
  SimProcess bad({"--baud", "fast"}, dir.root());
  EXPECT_EQ(bad.Wait(), 2);
}

// Sets the APN to <prefix>1, <prefix>2, ... until the device stops
// answering; the number of the last acknowledged one.
int HammerApn(const std::string& port, const std::string& prefix) {
  SimClient client(port);
  int acknowledged = 0;
  for (int n = 1;; ++n) {
    const auto reply = client.Ask(0x0302, Text(prefix + std::to_string(n)), 300);
    if (reply != Bytes{0}) return acknowledged;
    acknowledged = n;
  }
}

// The number after `prefix` in the stored APN; 0 when the file holds another
// round's value or does not exist yet. nullopt for a file that does not parse.
std::optional<int> StoredApn(const std::filesystem::path& path, const std::string& prefix) {
  if (!std::filesystem::exists(path)) return 0;
  std::ifstream in(path);
  const auto doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.contains("apn") || !doc["apn"].is_string()) return std::nullopt;
  const std::string apn = doc["apn"];
  return apn.starts_with(prefix) ? std::stoi(apn.substr(prefix.size())) : 0;
}

std::size_t Temporaries(const std::filesystem::path& dir) {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    count += entry.path().filename().string().starts_with(".device.json.") ? 1 : 0;
  }
  return count;
}

TEST(SimProcess, SigkillDuringStateWritesLosesNoAcknowledgedSetting) {
  TempFolder dir;
  const auto statePath = dir.root() / "device.json";
  std::mt19937 random(3);
  int total = 0;
  for (int round = 0; round < 6; ++round) {
    SimProcess sim({"--state", statePath.string(), "--no-register"}, dir.root());
    const std::string port = sim.FirstLine();
    ASSERT_FALSE(port.empty());
    EXPECT_EQ(Temporaries(dir.root()), 0u) << "a killed run's temporary is cleared at start";
    // The killer waits a random while; the hammer runs until the port dies.
    std::thread killer([&sim, delay = 20 + random() % 120] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      sim.Signal(SIGKILL);
    });
    const std::string prefix = "apn-" + std::to_string(round) + "-";
    const int acknowledged = HammerApn(port, prefix);
    killer.join();
    EXPECT_EQ(sim.Wait(), 128 + SIGKILL);

    const auto stored = StoredApn(statePath, prefix);
    ASSERT_TRUE(stored) << "round " << round << ": torn state file";
    // Saved before acknowledged: at least the last acknowledged value; at
    // most the one in flight when the kill came.
    EXPECT_GE(*stored, acknowledged) << "round " << round;
    EXPECT_LE(*stored, acknowledged + 1) << "round " << round;
    total += acknowledged;
  }
  EXPECT_GT(total, 0) << "some Sets were made at all";
}

}  // namespace
}  // namespace tarvo::sim::testing
