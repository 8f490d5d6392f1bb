// How the link layer reports: a value, or why there is none. The operations
// turn every failure into the same outcome line; the window tells them apart
// (a port that is gone is closed at once rather than waited on again).
#pragma once

#include <cstdint>
#include <string_view>

#include "sys/result.h"

namespace tarvo::link {

enum class LinkError : std::uint8_t {
  kWriteFailed,  // the request could not be written (the port took no frame)
  kPortGone,     // no port is open, or it hung up, was unplugged or failed to read
  kTimeout,      // a reply byte did not come within its wait, or bytes kept
                 // coming without ever forming a frame
  kOtherCode,    // the frame that came answers another command (or none)
  kCancelled,    // SerialChannel::RequestCancel ended the wait
};

// "write failed", "port gone", "timed out", "another code answered",
// "cancelled": for standard error and traces, never for the log pane.
std::string_view Describe(LinkError error);

// A value of T or a LinkError.
template <typename T>
using Result = sys::Result<T, LinkError>;

}  // namespace tarvo::link
