// `tarvoconfig-cli ports`: the dialog's entries, one a line or as JSON.
#include "cli/ports_command.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/run_command.h"
#include "ports/serial_ports.h"
#include "support/temp_folder.h"

namespace tarvo::cli {
namespace {

using tarvo::testing::TempFolder;

// What one PortsCommand call produced: its exit status and the text it wrote to each stream.
struct Result {
  int status;
  std::string out;
  std::string err;
};

// Runs the command in the same process with string streams as stdout and stderr, so the tests see
// exactly what it printed.
Result RunPorts(std::vector<std::string> args, const std::filesystem::path& folder) {
  std::ostringstream out, err;
  const int status = PortsCommand(args, folder, out, err);
  return {status, out.str(), err.str()};
}

TEST(PortsCommand, PrintsTheDialogsEntriesOneALineAndAsJson) {
  TempFolder temp;
  // One registered virtual port makes sure the list has a known entry beside whatever hardware the
  // test machine has.
  auto entry = ports::RegisterVirtualPort(temp.ports(), {"/dev/null", "Simulated device"});
  ASSERT_TRUE(entry) << entry.error();
  const auto listed = ports::ListSerialPorts(temp.ports());

  std::string expected;
  // The expected text is built from ListSerialPorts in its own order, one PortEntryText per line,
  // so the machine's own hardware ports cannot upset the comparison.
  for (const auto& port : listed) expected += ports::PortEntryText(port) + "\n";
  const Result plain = RunPorts({}, temp.ports());
  EXPECT_EQ(plain.status, kAllSucceeded);
  EXPECT_EQ(plain.out, expected);
  EXPECT_NE(plain.out.find("/dev/null : Simulated device\n"), std::string::npos);

  // The JSON form is an array of objects with path and description, in the same order as the list.
  const Result json = RunPorts({"--json"}, temp.ports());
  EXPECT_EQ(json.status, kAllSucceeded);
  const auto parsed = nlohmann::json::parse(json.out);
  ASSERT_TRUE(parsed.is_array());
  ASSERT_EQ(parsed.size(), listed.size());
  for (std::size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(parsed[i]["path"], listed[i].path);
    EXPECT_EQ(parsed[i]["description"], listed[i].description);
  }
}

// Whatever a description holds cannot act on the terminal, and a path that
// would come out altered is left out rather than name another port.
TEST(PortsCommand, ControlCharactersAreEscapedAndUnshowablePathsLeftOut) {
  TempFolder temp;
  // The description holds ESC, a screen-clearing sequence and a carriage return.
  auto entry = ports::RegisterVirtualPort(temp.ports(), {"/dev/null", "clear\x1b[2J\r"});
  ASSERT_TRUE(entry) << entry.error();
  // Two odd targets: one path holds the byte E9, which is not UTF-8 on its own, and the other
  // holds ESC.
  const std::filesystem::path latin1 = temp.root() / "t\xE9x";
  const std::filesystem::path control = temp.root() / "a\x1b[2J";
  // Each odd path links on to /dev/full, a character device, and the ports folder links to the odd
  // path, so the listing reports a path that cannot be printed as it is.
  for (const auto& path : {latin1, control}) {
    std::filesystem::create_symlink("/dev/full", path);
    std::filesystem::create_symlink(path, temp.ports() / path.filename());
  }
  // The form these paths take in the error messages: each such byte as \x and two lowercase hex
  // digits.
  const std::string latin1Shown = temp.root().string() + "/t\\xe9x";
  const std::string controlShown = temp.root().string() + "/a\\x1b[2J";
  const std::string leftOut =
      "tarvoconfig-cli: left out a port whose path cannot be shown exactly: ";

  const Result plain = RunPorts({}, temp.ports());
  EXPECT_EQ(plain.status, kAllSucceeded);
  // In plain output the ESC and CR in the description come out as escapes, and its printable part
  // stays as it was.
  EXPECT_NE(plain.out.find("/dev/null : clear\\x1b[2J\\x0d\n"), std::string::npos) << plain.out;
  // No path under the temp root reaches stdout. Both odd paths are left out and named only on
  // stderr, the control-character one first.
  EXPECT_EQ(plain.out.find(temp.root().string()), std::string::npos) << plain.out;
  EXPECT_EQ(plain.err, leftOut + controlShown + "\n" + leftOut + latin1Shown + "\n");

  // JSON holds a control character exactly; bytes that are not UTF-8 it cannot.
  const Result json = RunPorts({"--json"}, temp.ports());
  EXPECT_EQ(json.status, kAllSucceeded);
  // JSON can hold the control-character path exactly, so only the path that is not UTF-8 is left
  // out.
  EXPECT_EQ(json.err, leftOut + latin1Shown + "\n");
  const auto parsed = nlohmann::json::parse(json.out);
  const auto listed = [&](const std::string& path) {
    return std::any_of(parsed.begin(), parsed.end(),
                       [&](const auto& p) { return p["path"] == path; });
  };
  EXPECT_TRUE(listed(control.string()));
  EXPECT_TRUE(listed("/dev/null"));
}

TEST(PortsCommand, AnUnknownArgumentIsAUsageError) {
  TempFolder temp;
  // A misspelt flag gives kUsageError. Nothing goes to stdout, and stderr names the argument and
  // points to the help.
  const Result r = RunPorts({"--jason"}, temp.ports());
  EXPECT_EQ(r.status, kUsageError);
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(r.err,
            "tarvoconfig-cli: unknown argument --jason (see tarvoconfig-cli ports --help)\n");
}

}  // namespace
}  // namespace tarvo::cli
