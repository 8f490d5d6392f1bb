// Replacing a file atomically: contents, the mode a file keeps, links written
// through, and failures that leave nothing behind.
#include "sys/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

  const auto unnamed = WriteFileAtomically("", "x");
  ASSERT_FALSE(unnamed);
  EXPECT_FALSE(unnamed.error().empty());
}

// What is not a regular file is written into and stays what it is: a rename
// would leave a plain file in the place of a FIFO, a pipe or a device.
TEST_F(AtomicFile, WhatIsNotAFileIsWrittenIntoAndKept) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  // /dev/stdout on a pipe is such a name: it leads to "pipe:[1234]", no file.
  const fs::path pipeName = "/proc/self/fd/" + std::to_string(pipeEnds[1]);
  fs::create_symlink(pipeName, dir_ / "to-pipe");

  // Opened without waiting, so that the FIFO has a reader when it is written.
  const int fifoReader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fifoReader, 0);
  const struct {
    fs::path name;
    int reader;
  } cases[] = {{fifo, fifoReader}, {pipeName, pipeEnds[0]}, {dir_ / "to-pipe", pipeEnds[0]}};
  for (const auto& c : cases) {
    const auto written = WriteFileAtomically(c.name, c.name.filename().string());
    ASSERT_TRUE(written) << c.name << ": " << written.error();
    char got[64] = {};
    const ssize_t n = ::read(c.reader, got, sizeof got);
    EXPECT_EQ(std::string(got, n > 0 ? static_cast<std::size_t>(n) : 0u),
              c.name.filename().string());
  }
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
  EXPECT_TRUE(fs::is_symlink(dir_ / "to-pipe"));
  EXPECT_EQ(Entries(), 2u);  // no temporary beside them
  ::close(fifoReader);
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);

  // Nobody reads the FIFO now: the writer fails at once rather than stall.
  const auto unread = WriteFileAtomically(fifo, "x");
  ASSERT_FALSE(unread);
  EXPECT_NE(unread.error().find("nobody reads it"), std::string::npos) << unread.error();
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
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
