// Connecting to and disconnecting from the device. Each call writes its
// progress line and exactly one outcome line; what the window does with the
// result (menus, buttons, the port name) is the caller's business.
#pragma once

#include "link/device_link.h"
#include "link/log_sink.h"

namespace tarvo::link {

// The handshake's codes, as the link names them.
inline constexpr CommandCode kConnectCode = wire::cmd::kConnect;
inline constexpr CommandCode kDisconnectCode = wire::cmd::kDisconnect;
inline constexpr std::uint32_t kHandshakeTimeoutMs = 600;
// The device may take long to bring its radios up before its second frame.
inline constexpr std::uint32_t kConnectSecondFrameTimeoutMs = 60000;

enum class HandshakeResult { kSuccess, kSendFailed, kAckFailed };

// Two frames: status 1 at once, status 0 when the device is ready. The port
// stays open whatever the outcome.
HandshakeResult Connect(DeviceLink& link, LogSink& log);
// On success the port is closed.
HandshakeResult Disconnect(DeviceLink& link, LogSink& log);
// For a closing window: sends Disconnect and logs its outcome, changes nothing.
HandshakeResult DisconnectOnExit(DeviceLink& link, LogSink& log);

}  // namespace tarvo::link
