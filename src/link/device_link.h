// The command transaction: one request frame out, one reply frame back,
// matched by its command code.
#pragma once

#include <cstdint>
#include <span>

#include "link/frame_codec.h"
#include "link/link_result.h"
#include "link/serial_channel.h"

namespace tarvo::link {

// A reply as received. `dataLength` is the reply's own data length byte;
// `data` views the data bytes the frame really carried, at most `dataLength`
// of them. A reply whose length byte claims more than its frame holds thus
// has data.size() < dataLength: callers can never read past what arrived, and
// the settings operations reject such a reply as malformed (see consistent()).
struct Reply {
  CommandCode code = 0;
  std::uint8_t dataLength = 0;
  std::span<const std::uint8_t> data;

  bool consistent() const { return data.size() == dataLength; }
};

// How long the link lets the line settle between exchanges; tests shorten it.
struct LinkTiming {
  // After a failed exchange the line must stay quiet this long before the
  // next request goes out: a reply that came just too late is discarded
  // rather than taken by the request after it.
  std::uint32_t settleQuietMs = 200;
  // A line that never falls quiet is not waited on beyond this; the next
  // exchange then meets what keeps coming and its own bounds end it.
  std::uint32_t settleMaxMs = 1000;
};

class DeviceLink {
 public:
  explicit DeviceLink(SerialChannel& channel, LinkTiming timing = {});
  DeviceLink(const DeviceLink&) = delete;
  DeviceLink& operator=(const DeviceLink&) = delete;

  // Sends a request (at most 63 data bytes) and receives its reply, or says
  // why not: the write failed (kWriteFailed; also a request too long), the
  // port is gone, a byte did not arrive within timeoutMs (kTimeout; each byte
  // has its own wait, there is no overall deadline; but bytes that keep
  // coming without a frame end it as kTimeout too), the first completed
  // frame carries another code (kOtherCode), or the wait was cancelled.
  // What already waits in the port answers no request of this one: it is
  // discarded, with any partial frame, before the request is written, and
  // after a failed exchange only once the line has settled (LinkTiming). The
  // reply's data lives until the next call.
  Result<Reply> Transaction(CommandCode code, std::span<const std::uint8_t> data,
                            std::uint32_t timeoutMs);
  // The receive half alone: a further frame the device sends unasked. It
  // discards nothing: the frame may already be waiting.
  Result<Reply> AwaitReply(CommandCode code, std::uint32_t timeoutMs);

  SerialChannel& channel() { return channel_; }

 private:
  void StoreFrame(const std::uint8_t* message, std::uint8_t length);
  // Empties the line before a request: port gone or cancelled stop it.
  Result<void> DiscardStaleBytes();
  // Every failure leaves the line unsettled: its reply may still be on the way.
  LinkError Failed(LinkError error) {
    settleNeeded_ = true;
    return error;
  }

  SerialChannel& channel_;
  LinkTiming timing_;
  FrameDecoder decoder_;
  bool frameReady_ = false;
  bool settleNeeded_ = false;
  // The last frame, copied out of the decoder so that it outlives the next
  // frame's start within the same receive.
  std::array<std::uint8_t, kMaxMessage> lastFrame_{};
  std::uint8_t lastLength_ = 0;
};

}  // namespace tarvo::link
