#include "ports/com_port_name.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvo::ports {
namespace {

TEST(ComPortName, ACountsWhenLongerThanThreeAndStartingWithComInAnyCase) {
  const struct {
    const char* name;
    bool counts;
  } cases[] = {
      {"COM7", true},   {"COM10", true}, {"com3", true}, {"cOm256", true},
      {"COM", false},   {"LPT1", false}, {"CO", false},  {"", false},
      {"XCOM1", false}, {"COMX", true},  // the rule is the prefix, nothing more
  };
  for (const auto& c : cases) EXPECT_EQ(IsComPortName(c.name), c.counts) << c.name;
}

TEST(ComPortName, TheDevicePathPutsTheDevicePrefixBeforeTheNameOnce) {
  EXPECT_EQ(ComDevicePath("COM7"), "\\\\.\\COM7");
  EXPECT_EQ(ComDevicePath("COM12"), "\\\\.\\COM12");
  EXPECT_EQ(ComDevicePath("\\\\.\\COM7"), "\\\\.\\COM7");
}

}  // namespace
}  // namespace tarvo::ports
