// tarvoconfig-cli station: its words, and a run's verdict line on standard
// output.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <atomic>
#include <fstream>
#include <regex>
#include <sstream>

#include "cli/run_command.h"
#include "cli/station_command.h"
#include "sim/simulator.h"
#include "support/temp_folder.h"

// Gives the spawned command-line program this process's environment.
extern char** environ;

namespace tarvo::cli {
namespace {

// A command's exit status and everything it wrote to each stream.
struct Ran {
  int status = -1;
  std::string out, err;
};

// Runs the command in this process, capturing both streams as strings.
Ran Station(std::vector<std::string> args) {
  std::ostringstream out, err;
  Ran ran;
  ran.status = StationCommand(args, out, err);
  ran.out = out.str();
  ran.err = err.str();
  return ran;
}

// Each case must fail with kUsageError, name its mistake on standard error and print nothing on
// standard output; the profile file exists, so only the listed argument is at fault.
TEST(StationCommand, NamesEachMistakeBeforeAnyPortIsTouched) {
  testing::TempFolder folder;
  const std::string base = (folder.root() / "base.json").string();
  std::ofstream(base) << R"({"format": "tarvoconfig-profile", "version": 1})";
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{}, "--profile FILE is required (see tarvoconfig-cli station --help)"},
      {{"--profile", base, "--count", "0"}, "bad value for --count: \"0\""},
      {{"--profile", base, "--tests", "led1,led3"},
       "--tests: unknown test \"led3\" (want led1, led2, sound, vibro)"},
      {{"--profile", base, "--min-firmware", "four"},
       "bad value for --min-firmware: \"four\" (want X.Y.Z)"},
      {{"--profile", base, "--ports", "a,,b"}, "bad value for --ports: \"a,,b\""},
      {{"--profile", base, "stray"}, "unknown argument stray"},
  };
  for (const auto& c : cases) {
    // Tags any failure with the case's arguments.
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Ran ran = Station(c.args);
    EXPECT_EQ(ran.status, kUsageError);
    EXPECT_NE(ran.err.find(c.error), std::string::npos) << ran.err;
    EXPECT_EQ(ran.out, "");
  }
  const std::string units = (folder.root() / "units.csv").string();
  std::ofstream(units) << "data.apn\n" << std::string(200, 'x') << "\n";
  const Ran unfit =
      Station({"--profile", base, "--units", units, "--db", (folder.root() / "h.sqlite").string()});
  EXPECT_EQ(unfit.status, kUsageError);
  EXPECT_NE(unfit.err.find("units.csv: line 2: data.apn"), std::string::npos) << unfit.err;
}

TEST(StationCommand, PrintsOneVerdictLineAUnitAndAppendsItsReport) {
  testing::TempFolder folder;
  const std::string base = (folder.root() / "base.json").string();
  std::ofstream(base) << R"({"format": "tarvoconfig-profile", "version": 1,
                             "data": {"apn": "factory.apn"}})";
  // Zero connect delay, so the one unit is served at once.
  sim::SimulatorOptions options;
  options.behaviour.connectDelay = std::chrono::milliseconds(0);
  std::string error;
  // Its state is left unadjusted, so the IMEI expected below is the one the simulator holds by
  // default.
  auto unit = sim::Simulator::Start(std::move(options), error);
  ASSERT_TRUE(unit) << error;
  const std::string report = (folder.root() / "report.jsonl").string();
  const Ran ran =
      Station({"--profile", base, "--ports", unit->portPath(), "--count", "1", "--tests",
               "led2,sound", "--report", report, "--db", (folder.root() / "h.sqlite").string()});
  // With --count 1 the run must end on its own after this one unit, with every unit succeeded.
  EXPECT_EQ(ran.status, kAllSucceeded) << ran.err;
  EXPECT_TRUE(
      std::regex_match(ran.out, std::regex("DONE IMEI 356938035643809 \\([0-9]+\\.[0-9] s\\)\n")))
      << ran.out;
  EXPECT_NE(ran.err.find("1 done, 0 failed, 0 skipped, 0 stopped"), std::string::npos) << ran.err;
  std::ifstream in(report);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_NE(line.find(R"("verdict":"done")"), std::string::npos) << line;
  // A second line would mean the unit was reported twice.
  EXPECT_FALSE(std::getline(in, line)) << "one line a unit";
}

// Ctrl-C while a unit is at work: the program is not ended outright (no
// thread of the station's may take the signal), the unit finishes its step,
// is disconnected and reported as stopped, and the status is 130.
TEST(StationCommand, CtrlCStopsTheUnitAtWorkAndEndsWith130) {
  testing::TempFolder folder;
  const std::string base = (folder.root() / "base.json").string();
  std::ofstream(base) << R"({"format": "tarvoconfig-profile", "version": 1})";
  pid_t station = -1;
  std::atomic<bool> signalled{false};
  std::atomic<int> disconnects{0};
  sim::SimulatorOptions options;
  // A 500 ms connect delay keeps the unit at work when the signal lands.
  options.behaviour.connectDelay = std::chrono::milliseconds(500);
  // Runs on the simulator's side; the exchange lets only the first matching line send SIGINT, and
  // every line starting "-> 00 01" adds to disconnects.
  options.trace = [&](std::string_view line) {
    // Connect heard: the station's threads are all running.
    if (line.starts_with("-> 00 00") && !signalled.exchange(true)) ::kill(station, SIGINT);
    if (line.starts_with("-> 00 01")) ++disconnects;
  };
  std::string error;
  auto unit = sim::Simulator::Start(std::move(options), error);
  ASSERT_TRUE(unit) << error;

  const std::string out = (folder.root() / "out.txt").string();
  std::vector<std::string> args{
      TARVO_CLI_PROGRAM, "station",        "--profile", base,
      "--ports",         unit->portPath(), "--db",      (folder.root() / "h.sqlite").string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output goes to a file to be compared whole; standard error stays the test's own.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Spawned rather than run in-process, so SIGINT reaches a separate program; argv[0] is used as a
  // path and not searched for.
  ASSERT_EQ(::posix_spawn(&station, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ::waitpid(station, &status, 0);
  // A normal exit rather than death by signal shows the station handled SIGINT itself, and 130 is
  // the status it must choose.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal, not by the station";
  EXPECT_EQ(WEXITSTATUS(status), 130);
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Exactly one line, naming the unit as stopped.
  EXPECT_EQ(text, "STOPPED IMEI 356938035643809: stopped before the write\n");
  // The unit was disconnected exactly once after the interrupt.
  EXPECT_EQ(disconnects, 1);
}

}  // namespace
}  // namespace tarvo::cli
