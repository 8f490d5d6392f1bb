// Opening the port a person named, as the port dialog, the window, `run` and
// the profile commands all do it: by its device path, with the log line that
// says how it went, and a failure a caller can tell apart.
#pragma once

#include <string>
#include <string_view>

#include "link/log_sink.h"
#include "link/open_failure.h"
#include "link/serial_channel.h"
#include "sys/result.h"

namespace tarvo::ports {

// The log line of opening a port: kTryingToOpenPort, the device path,
// kOpenProgressEnd, then kOpenSuccess or kOpenError (four blanks then stand
// between the dots and the word).
inline constexpr std::string_view kTryingToOpenPort = "Trying to open port ";
inline constexpr std::string_view kOpenProgressEnd = "...   ";
inline constexpr std::string_view kOpenSuccess = "success.\r\n";
inline constexpr std::string_view kOpenError = " error.\r\n";

// Opens `portName` (a name of the port list: /dev/ttyUSB0, or COM7, which
// Windows opens as \\.\COM7) on `channel`, which has no port open. The line
// goes to `log` in two pieces, the first before the open is tried, so a
// reader sees which port a slow open waits on; the line names the device
// path. No line without a log.
sys::Result<void, link::OpenFailure> OpenPort(link::SerialChannel& channel,
                                              const std::string& portName, link::LogSink* log);

}  // namespace tarvo::ports
