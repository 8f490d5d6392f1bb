// The port list: hardware ports as udev reports them on this machine, the
// virtual-port folder's live entries, one entry per path, the list's order,
// and the exact presence rule.
#include "ports/serial_ports.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <regex>

#include "ports/hardware_ports.h"
#include "support/temp_folder.h"

namespace tarvo::ports {
namespace {

using tarvo::testing::TempFolder;

namespace fs = std::filesystem;

// Turns each port into its entry text, keeping the order, so lists can be compared as strings.
std::vector<std::string> EntryTexts(const std::vector<SerialPort>& ports) {
  std::vector<std::string> texts;
  for (const auto& p : ports) texts.push_back(PortEntryText(p));
  return texts;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(SerialPorts, HardwarePortsAreRealDevicesAndNeverConsolesOrPlaceholders) {
  const std::vector<SerialPort> hardware = ListHardwarePorts();
  // Virtual consoles, the console, the pseudo-terminal master and pseudo-terminal slaves;
  // regex_match requires the whole path to match.
  const std::regex console("/dev/(tty[0-9]*|console|ptmx|pts/.*)");
  for (const SerialPort& port : hardware) {
    SCOPED_TRACE(PortEntryText(port));
    struct stat st {};
    // Every listed hardware port must exist now as a character device, have a description and have
    // no space in its path.
    ASSERT_EQ(::stat(port.path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_FALSE(std::regex_match(port.path, console));
    EXPECT_FALSE(port.description.empty());
    EXPECT_EQ(port.path.find(' '), std::string::npos);
  }
  // What sysfs says about the on-board UARTs, read here without udev.
  std::error_code ec;
  // The error_code form of the iterator does not throw when /sys/class/tty cannot be read; ec then
  // ends the loop before its first step.
  for (fs::directory_iterator it("/sys/class/tty", ec), end; !ec && it != end; ++it) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with("ttyS")) continue;
    std::ifstream typeFile(it->path() / "type");
    int type = -1;
    // An entry whose type file is missing or not a number is skipped rather than judged.
    if (!(typeFile >> type)) continue;
    const std::string node = "/dev/" + name;
    const bool listed = std::any_of(hardware.begin(), hardware.end(),
                                    [&](const SerialPort& p) { return p.path == node; });
    SCOPED_TRACE(node + " type " + std::to_string(type));
    // Type 0 marks a placeholder with no UART behind it, which must never be listed. Any other
    // type is required in the list only when its /dev node exists.
    if (type == 0) {
      EXPECT_FALSE(listed) << "a placeholder without a UART";
    } else if (fs::exists(node)) {
      EXPECT_TRUE(listed) << "a UART with a device node";
    }
  }
}

TEST(SerialPorts, ListsTheFolderBesideTheHardwareOncePerPathInOrder) {
  TempFolder temp;
  // Three folder entries: a registered /dev/null, a bare link to /dev/zero, and a second link to
  // /dev/null that must merge with the first.
  auto sim = RegisterVirtualPort(temp.ports(), {"/dev/null", kSimulatedDeviceDescription});
  ASSERT_TRUE(sim) << sim.error();
  fs::create_symlink("/dev/zero", temp.ports() / "socat");
  fs::create_symlink("/dev/null", temp.ports() / "same-port-again");

  const std::vector<SerialPort> ports = ListSerialPorts(temp.ports());
  const std::vector<std::string> texts = EntryTexts(ports);
  EXPECT_TRUE(Contains(texts, "/dev/null : Simulated device"));
  // A bare link has no description of its own, so it gets the generic virtual-port one.
  EXPECT_TRUE(Contains(texts, "/dev/zero : Virtual port"));
  EXPECT_EQ(std::count_if(ports.begin(), ports.end(),
                          [](const SerialPort& p) { return p.path == "/dev/null"; }),
            1);
  for (const SerialPort& port : ListHardwarePorts()) {
    EXPECT_TRUE(Contains(texts, PortEntryText(port)));
  }
  // Hardware plus exactly two: the second /dev/null link added no entry.
  EXPECT_EQ(ports.size(), ListHardwarePorts().size() + 2);
  EXPECT_TRUE(std::is_sorted(ports.begin(), ports.end(), PortEntryLess));
}

TEST(SerialPorts, SortsByEntryTextIgnoringLetterCase) {
  // Traps for the order: ttyUSB10 before ttyUSB2 shows the order is by text, not by number.
  // /dev/TTYS1 and /dev/ttyS1 are equal when case is ignored, yet must come out in a fixed order.
  // std::sort is not stable, so PortEntryLess itself has to order such ties.
  std::vector<SerialPort> ports = {
      {"/dev/ttyUSB2", "b"},         {"/dev/ttyUSB10", "a"},
      {"/dev/ttyACM0", "c"},         {"/dev/pts/7", "Simulated device"},
      {"/dev/TTYS1", "Serial port"}, {"/dev/ttyS1", "Serial port"},
      {"/dev/ttyUSB1", "z"},         {"/dev/ttyUSB1", "A"}};
  std::sort(ports.begin(), ports.end(), PortEntryLess);
  EXPECT_EQ(EntryTexts(ports),
            (std::vector<std::string>{"/dev/pts/7 : Simulated device", "/dev/ttyACM0 : c",
                                      "/dev/TTYS1 : Serial port", "/dev/ttyS1 : Serial port",
                                      "/dev/ttyUSB1 : A", "/dev/ttyUSB1 : z", "/dev/ttyUSB10 : a",
                                      "/dev/ttyUSB2 : b"}));
}

TEST(SerialPorts, PresenceIsAnExactCaseSensitiveMatchOfThePath) {
  TempFolder temp;
  auto sim = RegisterVirtualPort(temp.ports(), {"/dev/null", kSimulatedDeviceDescription});
  ASSERT_TRUE(sim) << sim.error();
  EXPECT_TRUE(IsPortPresent("/dev/null", temp.ports()));
  // Near misses of the registered path: another letter case, a character missing or added, no
  // leading slash, the whole entry text, and the empty string.
  for (const char* other : {"/dev/NULL", "/dev/Null", "/dev/nul", "/dev/null ", "dev/null",
                            "/dev/null : Simulated device", ""}) {
    EXPECT_FALSE(IsPortPresent(other, temp.ports())) << "'" << other << "'";
  }
  // Removing the entry makes the port absent at once.
  sim->Remove();
  EXPECT_FALSE(IsPortPresent("/dev/null", temp.ports()));
  // Hardware ports count as present whatever the folder holds.
  for (const SerialPort& port : ListHardwarePorts()) {
    EXPECT_TRUE(IsPortPresent(port.path, temp.ports())) << port.path;
  }
}

}  // namespace
}  // namespace tarvo::ports
