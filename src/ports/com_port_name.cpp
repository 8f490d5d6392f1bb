#include "ports/com_port_name.h"

#include <cctype>

namespace tarvo::ports {
namespace {

constexpr std::string_view kDevicePrefix = "\\\\.\\";

}  // namespace

bool IsComPortName(std::string_view name) {
  // Needs four characters or more: bare COM fails, COM1 passes, and the prefix loop stays in
  // range.
  if (name.size() <= 3) return false;
  constexpr std::string_view kCom = "com";
  for (std::size_t i = 0; i < kCom.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(name[i])) != kCom[i]) return false;
  }
  return true;
}

std::string ComDevicePath(std::string_view portName) {
  if (portName.starts_with(kDevicePrefix)) return std::string(portName);
  return std::string(kDevicePrefix) + std::string(portName);
}

}  // namespace tarvo::ports
