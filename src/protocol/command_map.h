// The command codes as the operations name them, and how long the device may
// take to answer each.
#pragma once

#include <cstdint>

#include "wire/command_codes.h"

namespace tarvo::protocol {

using wire::CommandCode;
namespace cmd = wire::cmd;

// The per-byte reply timeout of a command: 600 ms unless the device is known
// to take longer for it.
std::uint32_t ReplyTimeoutMs(CommandCode code);
inline constexpr std::uint32_t kDefaultTimeoutMs = 600;

}  // namespace tarvo::protocol
