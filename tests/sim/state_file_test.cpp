// Where the simulator keeps its settings: places it cannot use are refused at
// start, and saving after a Set keeps the file's mode and the user's link.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "sim/state_file.h"
#include "sim/state_json.h"
#include "sim_client.h"

namespace tarvo::sim::testing {
namespace {

namespace fs = std::filesystem;

TEST(SimStateFile, UnusablePlacesAreRefusedAtStart) {
  TempFolder dir;
  fs::create_directory(dir.root() / "folder");
  // A FIFO would hold the start until someone wrote into it.
  ASSERT_EQ(::mkfifo((dir.root() / "fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", dir.root() / "to-null");
  const struct {
    fs::path path;
    const char* says;
  } cases[] = {
      {dir.root() / "folder", "is a folder"},
      {dir.root() / "missing" / "device.json", "does not exist"},
      {dir.root() / "fifo", "is not a regular file"},
      {dir.root() / "to-null", "is not a regular file"},
  };
  for (const auto& c : cases) {
    SimulatorOptions options;
    options.statePath = c.path;
    std::string error;
    EXPECT_FALSE(Simulator::Start(options, error)) << c.path;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  EXPECT_EQ(fs::status(dir.root() / "fifo").type(), fs::file_type::fifo);
}

TEST(SimStateFile, ASetKeepsThePrivateModeAndWritesThroughALink) {
  TempFolder dir;
  const fs::path real = dir.root() / "device.json";
  const fs::path link = dir.root() / "link.json";
  const auto saved = SaveStateFile(real, DefaultDeviceState());
  ASSERT_TRUE(saved) << saved.error();
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // passwords inside: new files are private
  fs::create_symlink(real, link);

  SimulatorOptions options;
  options.statePath = link;
  auto sim = StartSim(options);
  ASSERT_TRUE(sim);
  SimClient client(sim->portPath());
  EXPECT_EQ(client.Ask(0x0008, {1}), Bytes{0});  // the master flag

  EXPECT_TRUE(fs::is_symlink(link));
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const auto loaded = LoadStateFile(real);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(StateToJson(loaded->state), StateToJson(sim->State()));
}

}  // namespace
}  // namespace tarvo::sim::testing
