/*
 * Resolves the listed name to a device path, opens it on the channel with the log line, and
 * classifies any failure.
 */
#include "ports/open_port.h"

#include "ports/serial_ports.h"

namespace tarvo::ports {

sys::Result<void, link::OpenFailure> OpenPort(link::SerialChannel& channel,
                                              const std::string& portName, link::LogSink* log) {
  const std::string devicePath = DevicePath(portName);
  if (log)
    log->AppendLog(std::string(kTryingToOpenPort) + devicePath + std::string(kOpenProgressEnd));
  if (auto opened = channel.OpenPort(devicePath); !opened) {
    if (log) log->AppendLog(kOpenError);
    // The failure is classified from the open error's code and the device path, not from the name
    // as listed.
    return link::ClassifyOpenFailure(opened.error().code, devicePath);
  }
  if (log) log->AppendLog(kOpenSuccess);
  return {};
}

}  // namespace tarvo::ports
