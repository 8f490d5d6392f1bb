// The virtual-port folder: entries appear whole, vanish with their owner or
// their port, and the folder follows the environment.
#include "ports/virtual_port_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "support/temp_folder.h"

namespace tarvo::ports {
namespace {

using tarvo::testing::TempFolder;

namespace fs = std::filesystem;

class VirtualPortFolderTest : public ::testing::Test {
 protected:
  // Writes an entry file exactly as given, creating the folder first, so tests can place entries
  // that RegisterVirtualPort would never write.
  void WriteEntry(const std::string& name, const std::string& text) {
    fs::create_directories(folder_);
    std::ofstream(folder_ / name) << text;
  }

  TempFolder temp_;
  // Members are built in declaration order, so temp_ already exists when this initialiser calls
  // ports() on it.
  const fs::path folder_ = temp_.ports();
};

TEST_F(VirtualPortFolderTest, ARegisteredPortIsListedUntilItsEntryGoes) {
  EXPECT_TRUE(ListVirtualPorts(folder_).empty()) << "a missing folder has no entries";
  // /dev/null stands in for a port path that exists.
  auto entry = RegisterVirtualPort(folder_, {"/dev/null", kSimulatedDeviceDescription});
  ASSERT_TRUE(entry) << entry.error();
  EXPECT_EQ(ListVirtualPorts(folder_),
            (std::vector<VirtualPort>{{"/dev/null", "Simulated device"}}));
  {
    // Moving the entry out leaves it empty, so Remove on it deletes nothing. The file goes only
    // when moved is destroyed at the end of the block.
    VirtualPortEntry moved = std::move(*entry);
    entry->Remove();  // as its destructor would
    EXPECT_EQ(ListVirtualPorts(folder_).size(), 1u) << "a moved-from entry removes nothing";
  }
  EXPECT_TRUE(ListVirtualPorts(folder_).empty());
  // The folder is left empty, so no temporary file of the registration remains.
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(VirtualPortFolderTest, StaleAndHalfWrittenEntriesCountAsAbsent) {
  // A child that has exited and been reaped gives a pid with no live process behind it, for the
  // dead owner's entry.
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // Entries that must be left out: a path that does not exist, a dead owner, a dot-named file that
  // is still being written, text with no keys, and a dangling link. The bare link to /dev/zero and
  // the hand-written entry with no pid are kept.
  WriteEntry("gone.port", "path=/dev/no-such-port\ndescription=Simulated device\n");
  WriteEntry("dead.port",
             "path=/dev/null\ndescription=Simulated device\npid=" + std::to_string(child) + "\n");
  WriteEntry(".dev_null.port.123", "path=/dev/null\n");
  WriteEntry("garbage.port", "\x01\x02 no keys at all");
  fs::create_symlink("/dev/no-such-port", folder_ / "dangling");
  fs::create_symlink("/dev/zero", folder_ / "socat");
  WriteEntry("by-hand.port", "path=/dev/full\n");
  // Only a character device is a port: a file (a secret one too), a folder
  // or a FIFO named by a link or an entry is not listed.
  const fs::path fifo = folder_.parent_path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path notPorts[] = {"/etc/passwd", folder_.parent_path(), fifo};
  // Each non-device target is tried both ways: as a link and as an entry's path.
  for (std::size_t i = 0; i < std::size(notPorts); ++i) {
    fs::create_symlink(notPorts[i], folder_ / ("link" + std::to_string(i)));
    WriteEntry("entry" + std::to_string(i) + ".port", "path=" + notPorts[i].string() + "\n");
  }
  // Only the two character devices remain, /dev/full before /dev/zero, both with the generic
  // description because neither entry gives one.
  EXPECT_EQ(ListVirtualPorts(folder_),
            (std::vector<VirtualPort>{{"/dev/full", kVirtualPortDescription},
                                      {"/dev/zero", kVirtualPortDescription}}));
}

TEST_F(VirtualPortFolderTest, RegisteringTheSamePortAgainReplacesItsEntry) {
  auto first = RegisterVirtualPort(folder_, {"/dev/null", "old"});
  // first is still alive, yet registering the same path again replaces its entry, so only the
  // newer description is listed.
  auto second = RegisterVirtualPort(folder_, {"/dev/null", "new"});
  ASSERT_TRUE(first && second);
  EXPECT_EQ(ListVirtualPorts(folder_), (std::vector<VirtualPort>{{"/dev/null", "new"}}));
}

TEST_F(VirtualPortFolderTest, AnUnwritableFolderIsAnError) {
  WriteEntry("file", "");
  // A regular file stands where a folder would have to be made, so registration fails with a
  // message rather than an entry.
  const auto entry = RegisterVirtualPort(folder_ / "file" / "ports", {"/dev/null", "x"});
  ASSERT_FALSE(entry);
  EXPECT_FALSE(entry.error().empty());
}

TEST(VirtualPortFolder, FollowsTheEnvironment) {
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  // Saves both variables, telling unset apart from empty, so the exact earlier state can be put
  // back at the end.
  for (const char* name : {"TARVOCONFIG_PORTS_DIR", "XDG_RUNTIME_DIR"}) {
    const char* v = std::getenv(name);
    saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
  }
  ::setenv("TARVOCONFIG_PORTS_DIR", "/x/ports", 1);
  ::setenv("XDG_RUNTIME_DIR", "/run/user/7", 1);
  // Order of precedence: TARVOCONFIG_PORTS_DIR as given; otherwise tarvoconfig/ports under
  // XDG_RUNTIME_DIR; otherwise a per-user folder under /tmp named by the uid.
  EXPECT_EQ(VirtualPortFolder(), fs::path("/x/ports"));
  ::unsetenv("TARVOCONFIG_PORTS_DIR");
  EXPECT_EQ(VirtualPortFolder(), fs::path("/run/user/7/tarvoconfig/ports"));
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(VirtualPortFolder(),
            fs::path("/tmp/tarvoconfig-" + std::to_string(::getuid()) + "/ports"));
  // A failed EXPECT does not return, so this restore runs even when a check above fails.
  for (const Saved& s : saved) {
    if (s.value) {
      ::setenv(s.name, s.value->c_str(), 1);
    } else {
      ::unsetenv(s.name);
    }
  }
}

}  // namespace
}  // namespace tarvo::ports
