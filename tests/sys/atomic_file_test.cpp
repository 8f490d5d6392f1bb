// Replacing a file atomically: contents, the mode a file keeps, links written
// through, and failures that leave nothing behind.
#include "sys/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/temp_folder.h"

namespace tarvo::sys {
namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
 protected:
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static mode_t Mode(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
  }
  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
  }

  tarvo::testing::TempFolder temp_;
  const fs::path dir_ = temp_.root();
};

TEST_F(AtomicFile, NewFileGetsTheRequestedModeAndExistingOneKeepsItsOwn) {
  const fs::path file = dir_ / "state.json";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(file, "first", error)) << error;
  EXPECT_EQ(Read(file), "first");
  EXPECT_EQ(Mode(file), 0600u);

  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomically(file, "second", error, {.newFileMode = 0644})) << error;
  EXPECT_EQ(Read(file), "second");
  EXPECT_EQ(Mode(file), 0640u);
  EXPECT_EQ(Entries(), 1u);  // no temporary left beside it
}

TEST_F(AtomicFile, SymbolicLinksAreWrittenThroughAndStayLinks) {
  fs::create_directory(dir_ / "real");
  const fs::path target = dir_ / "real" / "device.json";
  { std::ofstream(target) << "old"; }
  const fs::path absolute = dir_ / "absolute.json";
  const fs::path relative = dir_ / "relative.json";
  fs::create_symlink(target, absolute);
  fs::create_symlink("real/device.json", relative);

  for (const fs::path& link : {absolute, relative}) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(link, link.filename().string(), error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(target), link.filename().string());
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), {}), 1);
}

TEST_F(AtomicFile, FailuresSayWhyAndLeaveNothingBehind) {
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir_ / "missing" / "state.json", "x", error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;

  // A folder in the target's place: the rename fails, the folder stays.
  fs::create_directory(dir_ / "taken");
  error.clear();
  EXPECT_FALSE(WriteFileAtomically(dir_ / "taken", "x", error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(dir_ / "taken"));
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFile, StaleTemporariesAreRemovedButNothingElse) {
  const fs::path file = dir_ / "state.json";
  for (const char* name : {"state.json", ".state.json.a1B2c3", ".state.json.toolong1", "other"}) {
    std::ofstream(dir_ / name) << name;
  }
  RemoveStaleTemporaries(file);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_FALSE(fs::exists(dir_ / ".state.json.a1B2c3"));
  EXPECT_TRUE(fs::exists(dir_ / ".state.json.toolong1"));
  EXPECT_TRUE(fs::exists(dir_ / "other"));
}

}  // namespace
}  // namespace tarvo::sys
