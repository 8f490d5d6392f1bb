/*
 * Decides whether a tty is a hardware serial port and describes it: USB strings first, then the
 * database model, then a known UART name.
 */
#include "ports/tty_facts.h"

#include <linux/serial.h>

#include <array>
#include <utility>

namespace tarvo::ports {
namespace {

// The UART kinds a desktop machine has; the rest are described without one.
constexpr std::array<std::pair<int, const char*>, 12> kUartNames{{
    {PORT_8250, "8250"},
    {PORT_16450, "16450"},
    {PORT_16550, "16550"},
    {PORT_16550A, "16550A"},
    {PORT_CIRRUS, "Cirrus"},
    {PORT_16650, "16650"},
    {PORT_16650V2, "16650V2"},
    {PORT_16750, "16750"},
    {PORT_STARTECH, "ST16650"},
    {PORT_16C950, "16C950"},
    {PORT_16654, "16654"},
    {PORT_16850, "16850"},
}};

// Joins with one space only when both are non-empty, so a missing manufacturer leaves just the
// product.
std::string JoinNonEmpty(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + " " + b;
}

std::string DescribeUsb(const UsbFacts& usb) {
  std::string text = JoinNonEmpty(usb.manufacturer, usb.product);
  // When neither string is known, a generic label is used, followed by the ids when a vendor id is
  // known.
  if (text.empty()) {
    text = "USB serial adapter";
    if (!usb.vendorId.empty()) text += " " + usb.vendorId + ":" + usb.productId;
  }
  // Two adapters of one make differ only here.
  if (!usb.serial.empty()) text += " (serial " + usb.serial + ")";
  return text;
}

}  // namespace

bool IsHardwareSerialPort(const TtyFacts& tty) {
  if (tty.devNode.empty() || !tty.hasParent) return false;
  // A tty without a uartType passes; one the serial core reports as PORT_UNKNOWN is refused.
  return !tty.uartType || *tty.uartType != PORT_UNKNOWN;
}

std::string DescribeSerialPort(const TtyFacts& tty) {
  if (tty.usb) return DescribeUsb(*tty.usb);
  if (!tty.modelFromDatabase.empty()) return tty.modelFromDatabase;
  if (tty.uartType) {
    // Types outside the table give the plain "Serial port".
    for (const auto& [type, name] : kUartNames) {
      if (type == *tty.uartType) return std::string("Serial port (") + name + ")";
    }
  }
  return "Serial port";
}

}  // namespace tarvo::ports
