// Serial ports on Windows: the present devices of the setup class "Ports"
// whose "PortName" is a COM name, shown by their friendly names ("USB Serial
// Port (COM7)"). Where the setup API lists none (a virtual-port driver that
// registers no device, a system without the class), the ports the serial
// drivers have announced under HARDWARE\DEVICEMAP\SERIALCOMM are listed
// instead, described by the driver's device name.
#include <windows.h>
// windows.h first: the setup API's header needs its types.
#include <setupapi.h>

#include <optional>
#include <string>
#include <vector>

#include "ports/com_port_name.h"
#include "ports/hardware_ports.h"
#include "sys/windows_text.h"

namespace tarvo::ports {
namespace {

// Registry strings and device properties are read into buffers this size
// (256 wide characters); longer ones are skipped or cut.
constexpr DWORD kTextBytes = 512;
constexpr DWORD kTextChars = kTextBytes / sizeof(wchar_t);

// A REG_SZ value as text: the registry does not promise a terminator.
std::wstring RegistryText(const wchar_t* data, DWORD bytes) {
  std::wstring text(data, bytes / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

std::optional<std::string> ReadPortName(HKEY key) {
  wchar_t data[kTextChars] = {};
  DWORD type = 0;
  DWORD bytes = kTextBytes;
  if (::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(data), &bytes) !=
          ERROR_SUCCESS ||
      type != REG_SZ) {
    return std::nullopt;
  }
  std::string name = sys::Utf8Text(RegistryText(data, bytes));
  if (!IsComPortName(name)) return std::nullopt;
  return name;
}

std::string DeviceText(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property) {
  wchar_t data[kTextChars] = {};
  DWORD type = 0;
  if (!::SetupDiGetDeviceRegistryPropertyW(devices, &device, property, &type,
                                           reinterpret_cast<BYTE*>(data), kTextBytes, nullptr) ||
      type != REG_SZ) {
    return {};
  }
  data[kTextChars - 1] = L'\0';
  return sys::Utf8Text(data);
}

// The setup class "Ports"; when its name maps to several classes, the first.
std::optional<GUID> PortsClass() {
  DWORD count = 0;
  ::SetupDiClassGuidsFromNameW(L"Ports", nullptr, 0, &count);
  if (count == 0) return std::nullopt;
  std::vector<GUID> guids(count);
  if (!::SetupDiClassGuidsFromNameW(L"Ports", guids.data(), count, &count) || count == 0) {
    return std::nullopt;
  }
  return guids.front();
}

std::vector<SerialPort> ListSetupPorts() {
  std::vector<SerialPort> ports;
  const std::optional<GUID> portsClass = PortsClass();
  if (!portsClass) return ports;
  const HDEVINFO devices = ::SetupDiGetClassDevsW(&*portsClass, nullptr, nullptr, DIGCF_PRESENT);
  if (devices == INVALID_HANDLE_VALUE) return ports;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD index = 0; ::SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
    const HKEY key =
        ::SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
    if (key == reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE)) continue;
    std::optional<std::string> name = ReadPortName(key);
    ::RegCloseKey(key);
    if (!name) continue;
    std::string description = DeviceText(devices, device, SPDRP_FRIENDLYNAME);
    if (description.empty()) description = DeviceText(devices, device, SPDRP_DEVICEDESC);
    ports.push_back({std::move(*name), std::move(description)});
  }
  ::SetupDiDestroyDeviceInfoList(devices);
  return ports;
}

// Each value of SERIALCOMM is one port: its name is the driver's device
// (\Device\Serial0), its data the COM name.
std::vector<SerialPort> ListAnnouncedPorts() {
  std::vector<SerialPort> ports;
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS) {
    return ports;
  }
  for (DWORD index = 0;; ++index) {
    wchar_t device[kTextChars] = {};
    DWORD deviceChars = kTextChars;
    wchar_t data[kTextChars] = {};
    DWORD bytes = kTextBytes;
    DWORD type = 0;
    const LONG status = ::RegEnumValueW(key, index, device, &deviceChars, nullptr, &type,
                                        reinterpret_cast<BYTE*>(data), &bytes);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS || type != REG_SZ) continue;
    std::string name = sys::Utf8Text(RegistryText(data, bytes));
    if (!IsComPortName(name)) continue;
    ports.push_back({std::move(name), sys::Utf8Text(std::wstring_view(device, deviceChars))});
  }
  ::RegCloseKey(key);
  return ports;
}

}  // namespace

std::vector<SerialPort> ListHardwarePorts() {
  std::vector<SerialPort> ports = ListSetupPorts();
  if (ports.empty()) ports = ListAnnouncedPorts();
  return ports;
}

std::string DevicePath(std::string_view portName) {
  return ComDevicePath(portName);
}

}  // namespace tarvo::ports
