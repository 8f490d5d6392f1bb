// One late reply against the simulated device costs one operation: not the
// operations after it, not a request of the same code, not the next run.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/run_command.h"
#include "sim/simulator.h"

namespace tarvo::cli {
namespace {

using sim::FaultKind;

struct RunOutput {
  int status;
  std::string log;
};

// Replies wait 100 ms per byte here instead of 600 ms and more; a late
// reply comes 50 ms after its wait ran out, within the line's settling time.
constexpr RunTiming kShortWaits{
    .replyTimeoutMs = [](protocol::CommandCode) -> std::uint32_t { return 100; }};
constexpr std::uint32_t kLateMs = 150;

class LateReply : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    sim = sim::Simulator::Start({}, error);
    ASSERT_NE(sim, nullptr) << error;
  }

  RunOutput RunCli(std::vector<std::string> words, const RunTiming& timing = kShortWaits) {
    words.insert(words.begin(), {"--port", sim->portPath()});
    std::ostringstream out, err;
    const int status = RunCommand(words, out, err, timing);
    return {status, out.str()};
  }

  // The log's first line, the port opened.
  std::string Opened() const {
    return "Trying to open port " + sim->portPath() + "...   success.\r\n";
  }

  std::unique_ptr<sim::Simulator> sim;
};

std::vector<std::string> FailedLines(const std::string& log) {
  std::vector<std::string> failed;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (!line.ends_with("success.\r")) failed.push_back(line);
  }
  return failed;
}

// As the fault was reported, with the real waits: GetApn answers 100 ms after
// its 600 ms ran out.
TEST_F(LateReply, OnlyTheLateOperationFailsWithRealWaits) {
  sim->faults().Add(0x0303, {FaultKind::kLateReply, 700});
  const RunOutput run =
      RunCli({"GetApn", "GetImei", "GetImsi", "GetDeviceId", "GetMqttBroker"}, {});
  EXPECT_EQ(run.status, kSomeFailed);
  EXPECT_EQ(FailedLines(run.log), std::vector<std::string>{"Getting APN...   cmd sending error.\r"})
      << run.log;
}

TEST_F(LateReply, OneLateReplyInABulkReadFailsExactlyOneRead) {
  sim->faults().Add(0x0303, {FaultKind::kLateReply, kLateMs});
  const RunOutput run = RunCli({"ReadAllSettings"});
  EXPECT_EQ(run.status, kSomeFailed);
  EXPECT_EQ(FailedLines(run.log), std::vector<std::string>{"Getting APN...   cmd sending error.\r"})
      << run.log;
}

// Both aux-device writes use 0x0A00: the late acknowledgement of the first
// must not pass for the answer to the second, which the device refuses.
TEST_F(LateReply, ALateAcknowledgementIsNotTakenForTheNextOfTheSameCode) {
  sim->faults().Add(0x0A00, {FaultKind::kLateReply, kLateMs});
  sim->faults().Add(0x0A00, {FaultKind::kRefused});
  const RunOutput run = RunCli({"--set", "1705=1", "--set", "1703=A1B2C3D4E5F6", "--set", "1707=15",
                                "--set", "1713=1", "--set", "1711=C1C2C3C4C5C6", "--set", "1715=1",
                                "SetGasAnalyzerData", "SetTokenData"});
  EXPECT_EQ(run.log, Opened() +
                         "Setting gas analyzer data...   cmd sending error.\r\n"
                         "Setting token data...   ack error.\r\n");
}

// The first run ends before its late reply comes; the reply waits in the
// port for whoever opens it next.
TEST_F(LateReply, ALateReplyDoesNotCarryIntoTheNextRun) {
  sim->faults().Add(0x0303, {FaultKind::kLateReply, kLateMs});
  EXPECT_EQ(RunCli({"GetApn"}).log, Opened() + "Getting APN...   cmd sending error.\r\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(2 * kLateMs));
  EXPECT_EQ(RunCli({"GetImei"}).log, Opened() + "Getting IMEI...   success.\r\n");
}

}  // namespace
}  // namespace tarvo::cli
