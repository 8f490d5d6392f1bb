// Which tty devices count as serial ports, and how each is described: made-up
// devices of every kind a machine shows.
#include "ports/tty_facts.h"

#include <gtest/gtest.h>

namespace tarvo::ports {
namespace {

// One made-up tty, whether it must be listed, and the description it must get when it is.
struct Case {
  const char* what;
  TtyFacts tty;
  bool listed;
  const char* description;
};

// Facts for one USB adapter model with only the serial number varying, so two adapters of one make
// differ only by it.
UsbFacts Ftdi(std::string serial) {
  return {"FTDI", "FT232R USB UART", std::move(serial), "0403", "6001"};
}

TEST(TtyFacts, ListsHardwareBackedPortsAndTellsThemApart) {
  // Descriptions fall back step by step across the cases: full USB strings with the serial, the
  // product string alone, the vendor and product ids when there are no strings, a UART type in
  // parentheses, the name a database gives, or plain "Serial port". A type of 0, false in the
  // second field, or an empty node path keeps the tty out of the list.
  const Case cases[] = {
      {"USB adapter",
       {"/dev/ttyUSB0", true, {}, Ftdi("A50285BI"), ""},
       true,
       "FTDI FT232R USB UART (serial A50285BI)"},
      {"second adapter of one make",
       {"/dev/ttyUSB1", true, {}, Ftdi("A9"), ""},
       true,
       "FTDI FT232R USB UART (serial A9)"},
      {"CDC ACM without strings",
       {"/dev/ttyACM0", true, {}, UsbFacts{"", "", "", "1a86", "7523"}, ""},
       true,
       "USB serial adapter 1a86:7523"},
      {"product string only",
       {"/dev/ttyACM1", true, {}, UsbFacts{"", "Pico", "", "2e8a", "000a"}, ""},
       true,
       "Pico"},
      {"on-board UART", {"/dev/ttyS0", true, 4, {}, ""}, true, "Serial port (16550A)"},
      {"PCI card named by the database",
       {"/dev/ttyS4", true, 4, {}, "OXPCIe952"},
       true,
       "OXPCIe952"},
      {"UART kind without a name", {"/dev/ttyAMA0", true, 32, {}, ""}, true, "Serial port"},
      {"placeholder without a UART", {"/dev/ttyS3", true, 0, {}, ""}, false, ""},
      {"virtual console", {"/dev/tty5", false, {}, {}, ""}, false, ""},
      {"pseudo-terminal master", {"/dev/ptmx", false, {}, {}, ""}, false, ""},
      {"no device node", {"", true, 4, {}, ""}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsHardwareSerialPort(c.tty), c.listed);
    // Cases that are not listed carry an empty description, so it is checked only for listed ones.
    if (c.listed) {
      EXPECT_EQ(DescribeSerialPort(c.tty), c.description);
    }
  }
}

}  // namespace
}  // namespace tarvo::ports
