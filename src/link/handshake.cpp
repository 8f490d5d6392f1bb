/*
 * Runs the connect and disconnect exchanges over a DeviceLink and writes their outcome to a
 * LogSink. Each public call first appends its progress text, then returns through Report, which
 * appends the one matching outcome line and hands the result back unchanged. A request that gets
 * no reply is kSendFailed; a reply with the wrong status, or a missing second connect frame, is
 * kAckFailed.
 */
#include "link/handshake.h"

namespace tarvo::link {
namespace {

bool IsStatusReply(const Reply& reply, std::uint8_t status) {
  return reply.dataLength == 1 && reply.consistent() && reply.data[0] == status;
}

HandshakeResult Report(LogSink& log, HandshakeResult result) {
  switch (result) {
    case HandshakeResult::kSuccess:
      log.AppendLog("success.\r\n");
      break;
    case HandshakeResult::kSendFailed:
      log.AppendLog("cmd sending error.\r\n");
      break;
    case HandshakeResult::kAckFailed:
      log.AppendLog("ack error.\r\n");
      break;
  }
  return result;
}

HandshakeResult SendDisconnect(DeviceLink& link) {
  const auto reply = link.Transaction(kDisconnectCode, {}, kHandshakeTimeoutMs);
  if (!reply) return HandshakeResult::kSendFailed;
  return IsStatusReply(*reply, 0) ? HandshakeResult::kSuccess : HandshakeResult::kAckFailed;
}

}  // namespace

HandshakeResult Connect(DeviceLink& link, LogSink& log) {
  log.AppendLog("Connecting...   ");
  const auto first = link.Transaction(kConnectCode, {}, kHandshakeTimeoutMs);
  if (!first) return Report(log, HandshakeResult::kSendFailed);
  if (!IsStatusReply(*first, 1)) return Report(log, HandshakeResult::kAckFailed);
  // The second frame is only awaited, never asked for again, and its long wait covers the device
  // readying itself; a timeout here is kAckFailed, not kSendFailed.
  const auto second = link.AwaitReply(kConnectCode, kConnectSecondFrameTimeoutMs);
  if (!second || !IsStatusReply(*second, 0)) return Report(log, HandshakeResult::kAckFailed);
  return Report(log, HandshakeResult::kSuccess);
}

HandshakeResult Disconnect(DeviceLink& link, LogSink& log) {
  log.AppendLog("Disconnecting...   ");
  const HandshakeResult result = SendDisconnect(link);
  // The port closes before the line is written, as the window then shows it.
  if (result == HandshakeResult::kSuccess) (void)link.channel().ClosePort();
  return Report(log, result);
}

HandshakeResult DisconnectOnExit(DeviceLink& link, LogSink& log) {
  log.AppendLog("Disconnecting...   ");
  return Report(log, SendDisconnect(link));
}

}  // namespace tarvo::link
