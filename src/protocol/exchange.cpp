/*
 * Implements the steps a Get or Set shares: reading an edit under a character cap, the progress
 * line, the transaction with the command's own timeout, and the reply checks. A Set ends in
 * FinishSet, where a built request either already holds a failing outcome, which is reported
 * without sending, or is exchanged and checked by CheckSetReply. A Get calls Exchange, then
 * CheckGetReply, and reads only the value span it returns.
 */
#include "protocol/exchange.h"

#include <string>

#include "protocol/device_text.h"

namespace tarvo::protocol {

std::string ReadEdit(const ValueSource& values, ControlId id, std::size_t maxChars) {
  const std::string text = values.form.Text(id);
  std::string taken = FirstChars(text, maxChars);
  // FirstChars returns a prefix, so a shorter byte count means the text was cut. The callback is
  // optional and is called only when it is set.
  if (taken.size() != text.size() && values.onReadCut) values.onReadCut(id, taken);
  return taken;
}

void LogProgress(Form& form, std::string_view verb, std::string_view words) {
  std::string line(verb);
  line.append(" ").append(words).append("...   ");
  form.AppendLog(line);
}

link::Result<link::Reply> Exchange(OperationContext& ctx, CommandCode code,
                                   std::span<const std::uint8_t> request) {
  return ctx.link.Transaction(code, request, ctx.replyTimeoutMs(code));
}

Outcome FinishSet(OperationContext& ctx, const BuiltRequest& built) {
  if (!built) return Report(ctx.form, built.error());
  const auto reply = Exchange(ctx, built->code, built->data);
  return Report(ctx.form, CheckSetReply(reply, built->index, built->echoAndMore));
}

CheckedValue CheckGetReply(const link::Result<link::Reply>& reply,
                           std::optional<std::uint8_t> index,
                           std::optional<std::size_t> fixedSize) {
  if (!reply) return {Outcome::kCmdSendingError, {}};
  // One status byte, led by the index echo for an indexed Get. Example: an indexed Get with
  // fixedSize 1 accepts a length of 2 (status only, turned into an ack error below) or 3.
  const std::size_t head = index ? 2 : 1;
  const std::size_t length = reply->dataLength;
  const bool lengthAccepted =
      fixedSize ? (length == head || length == head + *fixedSize) : length >= head;
  if (!reply->consistent() || !lengthAccepted) return {Outcome::kDataFormatError, {}};
  const auto data = reply->data;
  // The length test above guarantees at least `head` bytes, so data[head - 1] is the status byte.
  if ((index && data[0] != *index) || data[head - 1] != 0) return {Outcome::kAckError, {}};
  // A fixed-size value that is missing cannot be a success, whatever the status.
  if (fixedSize && length == head) return {Outcome::kAckError, {}};
  return {Outcome::kSuccess, data.subspan(head)};
}

Outcome CheckSetReply(const link::Result<link::Reply>& reply, std::optional<std::uint8_t> index,
                      bool echoAndMore) {
  if (!reply) return Outcome::kCmdSendingError;
  const std::size_t head = index ? 2 : 1;
  const std::size_t length = reply->dataLength;
  // Unlike a Get, a Set reply of the wrong length is an ack-format error, not a data-format error.
  const bool lengthAccepted = echoAndMore ? length >= head : length == head;
  if (!reply->consistent() || !lengthAccepted) return Outcome::kAckFormatError;
  const auto data = reply->data;
  if ((index && data[0] != *index) || data[head - 1] != 0) return Outcome::kAckError;
  return Outcome::kSuccess;
}

}  // namespace tarvo::protocol
