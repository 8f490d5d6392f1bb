// Replacing a file atomically: contents, the mode a file keeps, links written
// through, and failures that leave nothing behind.
#include "sys/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace tarvo::sys {
namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tarvo-atomic-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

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

  fs::path dir_;
};

TEST_F(AtomicFile, NewFileGetsTheRequestedModeAndExistingOneKeepsItsOwn) {
  const fs::path file = dir_ / "state.json";
  const auto first = WriteFileAtomically(file, "first");
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(Read(file), "first");
  EXPECT_EQ(Mode(file), 0600u);

  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  const auto second = WriteFileAtomically(file, "second", {.newFileMode = 0644});
  ASSERT_TRUE(second) << second.error();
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
    const auto written = WriteFileAtomically(link, link.filename().string());
    ASSERT_TRUE(written) << written.error();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(target), link.filename().string());
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), {}), 1);
}

TEST_F(AtomicFile, FailuresSayWhyAndLeaveNothingBehind) {
  const auto missing = WriteFileAtomically(dir_ / "missing" / "state.json", "x");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("missing"), std::string::npos) << missing.error();

  // A folder in the target's place: the rename fails, the folder stays.
  fs::create_directory(dir_ / "taken");
  const auto taken = WriteFileAtomically(dir_ / "taken", "x");
  ASSERT_FALSE(taken);
  EXPECT_FALSE(taken.error().empty());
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
