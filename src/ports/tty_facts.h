// What udev tells about one tty device, and the two decisions taken on it:
// whether it is a serial port backed by hardware, and how to describe it to
// a person. Kept apart from the udev walk so the decisions can be checked
// with made-up devices.
#pragma once

#include <optional>
#include <string>

namespace tarvo::ports {

struct UsbFacts {
  std::string manufacturer;  // the adapter's own strings, else udev's database names
  std::string product;
  std::string serial;
  std::string vendorId;  // "0403"
  std::string productId;
};

struct TtyFacts {
  std::string devNode;  // /dev/ttyUSB0
  // Virtual consoles, pseudo-terminals and the like have no parent device.
  bool hasParent = false;
  // The serial core's port type (the "type" attribute, as TIOCGSERIAL
  // reports it); 0 is a placeholder with no UART behind it. Absent for
  // drivers outside the serial core (USB serial, CDC ACM).
  std::optional<int> uartType;
  std::optional<UsbFacts> usb;
  std::string modelFromDatabase;  // e.g. a PCI serial card's name
};

bool IsHardwareSerialPort(const TtyFacts& tty);

// "FTDI FT232R USB UART (serial A50285BI)", "USB serial adapter 1a86:7523",
// "Serial port (16550A)".
std::string DescribeSerialPort(const TtyFacts& tty);

}  // namespace tarvo::ports
