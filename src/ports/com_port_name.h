// How Windows names its serial ports, as plain text rules so that they are
// checked on every platform: a port is COMn, and it is opened by the device
// path \\.\COMn (the only form that reaches COM10 and above).
#pragma once

#include <string>
#include <string_view>

namespace tarvo::ports {

// A serial port's name as the system records it ("PortName", or a value of
// HARDWARE\DEVICEMAP\SERIALCOMM): longer than three characters and starting
// with COM in any letter case. LPT1 of the same device class is not one, nor
// is the bare word COM.
bool IsComPortName(std::string_view name);

// "\\.\" before the name; a name that already is a device path is kept.
std::string ComDevicePath(std::string_view portName);

}  // namespace tarvo::ports
