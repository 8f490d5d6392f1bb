// `tarvoconfig-cli ports`: the dialog's entries, one a line or as JSON.
#include "cli/ports_command.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/run_command.h"
#include "ports/serial_ports.h"
#include "temp_folder.h"

namespace tarvo::cli {
namespace {

using ports::TempFolder;

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result RunPorts(std::vector<std::string> args, const std::filesystem::path& folder) {
  std::ostringstream out, err;
  const int status = PortsCommand(args, folder, out, err);
  return {status, out.str(), err.str()};
}

TEST(PortsCommand, PrintsTheDialogsEntriesOneALineAndAsJson) {
  TempFolder temp;
  auto entry = ports::RegisterVirtualPort(temp.ports(), {"/dev/null", "Simulated device"});
  ASSERT_TRUE(entry) << entry.error();
  const auto listed = ports::ListSerialPorts(temp.ports());

  std::string expected;
  for (const auto& port : listed) expected += ports::PortEntryText(port) + "\n";
  const Result plain = RunPorts({}, temp.ports());
  EXPECT_EQ(plain.status, kAllSucceeded);
  EXPECT_EQ(plain.out, expected);
  EXPECT_NE(plain.out.find("/dev/null : Simulated device\n"), std::string::npos);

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

TEST(PortsCommand, AnUnknownArgumentIsAUsageError) {
  TempFolder temp;
  const Result r = RunPorts({"--jason"}, temp.ports());
  EXPECT_EQ(r.status, kUsageError);
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(r.err,
            "tarvoconfig-cli: unknown argument --jason (see tarvoconfig-cli ports --help)\n");
}

}  // namespace
}  // namespace tarvo::cli
