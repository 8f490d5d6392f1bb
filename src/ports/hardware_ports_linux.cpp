// Hardware serial ports on Linux: the tty devices udev knows, kept when a
// device stands behind them. The facts come from sysfs through libudev, so
// the walk works without a running udev daemon; only the database names
// (vendor and model of a PCI card) need one.
#include <sys/stat.h>

#include <charconv>
#include <string_view>

#include "ports/hardware_ports.h"
#include "ports/tty_facts.h"
#include "ports/udev_handle.h"

namespace tarvo::ports {
namespace {

std::string Text(const char* value) {
  return value ? std::string(value) : std::string();
}

std::optional<int> ParseInt(const char* value) {
  if (!value) return std::nullopt;
  const std::string_view text(value);
  int number = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec != std::errc() || end == text.data()) return std::nullopt;
  return number;
}

// The adapter's own strings first; udev's database names where the adapter
// gives none.
UsbFacts ReadUsbFacts(udev_device* usbDevice) {
  auto attr = [&](const char* name) {
    return Text(udev_device_get_sysattr_value(usbDevice, name));
  };
  auto property = [&](const char* name) {
    return Text(udev_device_get_property_value(usbDevice, name));
  };
  UsbFacts usb{attr("manufacturer"), attr("product"), attr("serial"), attr("idVendor"),
               attr("idProduct")};
  if (usb.manufacturer.empty()) usb.manufacturer = property("ID_VENDOR_FROM_DATABASE");
  if (usb.product.empty()) usb.product = property("ID_MODEL_FROM_DATABASE");
  return usb;
}

TtyFacts ReadTtyFacts(udev_device* tty) {
  TtyFacts facts;
  facts.devNode = Text(udev_device_get_devnode(tty));
  facts.hasParent = udev_device_get_parent(tty) != nullptr;
  facts.uartType = ParseInt(udev_device_get_sysattr_value(tty, "type"));
  // The parent is owned by `tty`; nothing to release.
  if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(tty, "usb", "usb_device")) {
    facts.usb = ReadUsbFacts(usb);
  }
  facts.modelFromDatabase = Text(udev_device_get_property_value(tty, "ID_MODEL_FROM_DATABASE"));
  return facts;
}

// sysfs may list a device whose node this system (a container) lacks; it
// cannot be opened, so it is not offered.
bool IsCharacterDevice(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

}  // namespace

std::vector<SerialPort> ListHardwarePorts() {
  std::vector<SerialPort> ports;
  const UdevPtr context(udev_new());
  if (!context) return ports;
  const UdevEnumeratePtr walk(udev_enumerate_new(context.get()));
  if (!walk || udev_enumerate_add_match_subsystem(walk.get(), "tty") < 0 ||
      udev_enumerate_scan_devices(walk.get()) < 0) {
    return ports;
  }
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(walk.get())) {
    const UdevDevicePtr tty(
        udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
    if (!tty) continue;
    const TtyFacts facts = ReadTtyFacts(tty.get());
    if (!IsHardwareSerialPort(facts) || !IsCharacterDevice(facts.devNode)) continue;
    ports.push_back({facts.devNode, DescribeSerialPort(facts)});
  }
  return ports;
}

std::string DevicePath(std::string_view portName) {
  return std::string(portName);
}

}  // namespace tarvo::ports
