// Every operation by name through the command line, against the simulated
// device: read everything, write it all back, run the hardware tests.
#include <gtest/gtest.h>

#include "protocol/bulk_sequences.h"

#include <sstream>

#include "cli/run_command.h"
#include "sim/simulator.h"

namespace tarvo::cli {
namespace {

TEST(CliAgainstSimulator, ReadsEverythingAndWritesItBack) {
  std::string error;
  auto sim = sim::Simulator::Start({}, error);
  ASSERT_NE(sim, nullptr) << error;

  const std::vector<std::string> args{"--port",          sim->portPath(),    "--connect",
                                      "ReadAllSettings", "WriteAllSettings", "ToggleLed:0",
                                      "ToggleLed:1",     "SwitchOnVoice",    "SwitchOnVibro"};
  const std::size_t reads = protocol::ReadAllSequence().size();
  const std::size_t writes = protocol::WriteAllSequence().size();

  std::ostringstream out, err;
  EXPECT_EQ(RunCommand(args, out, err), kAllSucceeded) << out.str() << err.str();
  std::istringstream log(out.str());
  std::size_t lines = 0;
  for (std::string line; std::getline(log, line); ++lines) {
    EXPECT_TRUE(line.ends_with("...   success.\r")) << line;
  }
  EXPECT_EQ(lines, 2 + reads + writes + 4) << "the open and Connect, then the operations";
}

}  // namespace
}  // namespace tarvo::cli
