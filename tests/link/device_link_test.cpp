#include "link/device_link.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "support/elapsed.h"
#include "support/link_error_printer.h"
#include "support/scripted_peer.h"

namespace tarvo::link {
namespace {

using testing::Bytes;
using testing::Clock;
using testing::ElapsedMs;
using testing::PeerIO;
using testing::ScriptedPeer;

Bytes DataOf(const Reply& reply) {
  return Bytes(reply.data.begin(), reply.data.end());
}

class DeviceLinkTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(channel.OpenPort(peer.portPath())); }
  ScriptedPeer peer;
  SerialChannel channel;
  DeviceLink link{channel};
};

TEST_F(DeviceLinkTest, SendsTheRequestAndReturnsTheMatchedReply) {
  std::optional<Bytes> request;
  peer.Run([&](PeerIO& io) {
    request = io.ReadRequest();
    // The reserved byte may hold anything.
    io.Send(PeerIO::ReplyFrame(0x0303, Bytes{0x00, 'n', 'e', 't'}, 0xEE));
  });
  const auto reply = link.Transaction(0x0303, {}, 600);
  peer.Join();
  ASSERT_TRUE(request);
  EXPECT_EQ(*request, (Bytes{0x03, 0x03, 0x00, 0x00}));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->dataLength, 4);
  EXPECT_EQ(DataOf(*reply), (Bytes{0x00, 'n', 'e', 't'}));
}

TEST_F(DeviceLinkTest, ReplyWithAnotherCodeFailsWithoutWaiting) {
  peer.Run([](PeerIO& io) {
    io.ReadRequest();
    io.SendReply(0x020A, Bytes{0x00});
  });
  const auto start = Clock::now();
  EXPECT_EQ(link.Transaction(0x0209, {}, 5000).error(), LinkError::kOtherCode);
  EXPECT_LT(ElapsedMs(start), 2000);
}

// The one check of a timeout against the clock; elsewhere waits are short.
TEST_F(DeviceLinkTest, SilentDeviceFailsAfterTheTimeout) {
  const auto start = Clock::now();
  EXPECT_EQ(link.Transaction(0x0303, {}, 300).error(), LinkError::kTimeout);
  const long waited = ElapsedMs(start);
  EXPECT_GE(waited, 290);
  EXPECT_LT(waited, 1500);
}

TEST_F(DeviceLinkTest, TimeoutAppliesToEachByteNotTheWholeReply) {
  const Bytes frame = PeerIO::ReplyFrame(0x0303, Bytes{0x00, 'a'});
  peer.Run([&](PeerIO& io) {
    io.ReadRequest();
    io.SendSlowly(frame, 500);
  });
  const auto start = Clock::now();
  const auto reply = link.Transaction(0x0303, {}, 600);
  ASSERT_TRUE(reply);
  EXPECT_GE(ElapsedMs(start), 500 * static_cast<long>(frame.size() - 1) - 100);
}

// Whatever a request finds waiting answers an earlier one: a reply that came
// too late, a frame the device repeated, half a frame. The next request
// discards it and gets its own answer (same code, data 'y').
TEST(DeviceLinkStaleBytes, NeverAnswerTheNextRequest) {
  using namespace std::chrono_literals;
  const Bytes stale = PeerIO::ReplyFrame(0x0A00, Bytes{0x00, 'x'});
  struct Case {
    const char* name;
    bool firstSucceeds;
    std::function<void(PeerIO&)> afterFirstRequest;
  };
  const Case cases[] = {
      {"a reply that comes just after its wait ran out", false,
       [&](PeerIO& io) {
         std::this_thread::sleep_for(150ms);
         io.Send(stale);
       }},
      {"a frame the device sent twice", true,
       [&](PeerIO& io) {
         Bytes twice = stale;
         twice.insert(twice.end(), stale.begin(), stale.end());
         io.Send(twice);
       }},
      {"the first half of a reply, the rest after the next request", false,
       [&](PeerIO& io) { io.Send(std::span(stale).first(5)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPeer peer;
    SerialChannel channel;
    ASSERT_TRUE(channel.OpenPort(peer.portPath()));
    DeviceLink link(channel);
    peer.Run([&](PeerIO& io) {
      io.ReadRequest();
      c.afterFirstRequest(io);
      io.ReadRequest();
      // The rest of a half-sent frame must not complete it.
      io.Send(std::span(stale).subspan(5));
      io.SendReply(0x0A00, Bytes{0x00, 'y'});
    });
    EXPECT_EQ(link.Transaction(0x0A00, Bytes{0x01}, 100).has_value(), c.firstSucceeds);
    const auto second = link.Transaction(0x0A00, Bytes{0x02}, 600);
    peer.Join();
    ASSERT_TRUE(second);
    EXPECT_EQ(DataOf(*second), (Bytes{0x00, 'y'}));
  }
}

// The hole that remains: a reply of the same code later than the line's
// settling time, after the next request has gone out, is taken as its answer.
TEST_F(DeviceLinkTest, LateReplyAfterTheNextRequestIsTakenByIt) {
  peer.Run([](PeerIO& io) {
    io.ReadRequest();  // answered too late for the first request
    io.ReadRequest();
    io.SendReply(0x0303, Bytes{0x00, 'x'});
  });
  EXPECT_FALSE(link.Transaction(0x0303, {}, 200));
  const auto reply = link.Transaction(0x0303, {}, 600);
  ASSERT_TRUE(reply);
  EXPECT_EQ(DataOf(*reply), (Bytes{0x00, 'x'}));
}

TEST_F(DeviceLinkTest, LateReplyWithAnotherCodeFailsTheNextTransaction) {
  peer.Run([](PeerIO& io) {
    io.ReadRequest();
    io.ReadRequest();
    io.SendReply(0x0303, Bytes{0x00});
  });
  EXPECT_FALSE(link.Transaction(0x0303, {}, 200));
  EXPECT_EQ(link.Transaction(0x0301, {}, 600).error(), LinkError::kOtherCode);
}

// A port that babbles without ever forming a frame (a GPS receiver on the
// wrong port) ends each exchange within a bounded number of bytes, and the
// settling before the next request ends too. The watchdog only keeps a
// failure from hanging.
TEST(DeviceLinkBabble, EndsWithinItsBound) {
  ScriptedPeer peer;
  SerialChannel channel;
  ASSERT_TRUE(channel.OpenPort(peer.portPath()));
  DeviceLink link(channel, LinkTiming{.settleQuietMs = 100, .settleMaxMs = 300});
  const std::string sentence =
      "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
  std::atomic<bool> stop{false};
  peer.Run([&](PeerIO& io) {
    while (!stop) {
      io.Send(Bytes(sentence.begin(), sentence.end()));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  std::thread watchdog([&] {
    for (int i = 0; i < 1000 && !stop; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!stop) channel.RequestCancel();
  });
  const auto first = link.Transaction(0x0303, {}, 600);
  const auto second = link.Transaction(0x0303, {}, 600);
  const bool cancelled = channel.CancelRequested();
  stop = true;
  watchdog.join();
  peer.Join();
  EXPECT_FALSE(cancelled) << "ended by the watchdog, not by a bound";
  EXPECT_EQ(first.error(), LinkError::kTimeout);
  EXPECT_EQ(second.error(), LinkError::kTimeout);
}

TEST_F(DeviceLinkTest, DeviceGoneMidReplyFailsPromptly) {
  const Bytes frame = PeerIO::ReplyFrame(0x0303, Bytes{0x00, 'a', 'b', 'c'});
  peer.Run([&](PeerIO& io) {
    io.ReadRequest();
    io.Send(std::span(frame).first(4));
    io.Unplug();
  });
  const auto start = Clock::now();
  EXPECT_EQ(link.Transaction(0x0303, {}, 5000).error(), LinkError::kPortGone);
  EXPECT_LT(ElapsedMs(start), 2000);
}

TEST_F(DeviceLinkTest, CancelEndsTheWaitForAReply) {
  peer.Run([&](PeerIO& io) {
    io.ReadRequest();
    channel.RequestCancel();
  });
  const auto start = Clock::now();
  EXPECT_EQ(link.Transaction(0x0303, {}, 5000).error(), LinkError::kCancelled);
  EXPECT_EQ(link.AwaitReply(0x0303, 5000).error(), LinkError::kCancelled) << "until cleared";
  EXPECT_LT(ElapsedMs(start), 2000);
  channel.ClearCancel();
}

TEST_F(DeviceLinkTest, RequestTooLongForAFrameIsNotWritten) {
  const Bytes tooLong(kMaxRequestData + 1, 'A');
  EXPECT_EQ(link.Transaction(0x0209, tooLong, 100).error(), LinkError::kWriteFailed);
  EXPECT_TRUE(peer.Unread().empty());
}

TEST_F(DeviceLinkTest, LengthByteClaimingMoreThanTheFrameIsBoundedToWhatArrived) {
  // Message 03 03 00 09 00 41: the length byte says 9, the frame carries 2.
  const Bytes message{0x03, 0x03, 0x00, 0x09, 0x00, 0x41};
  const auto frame = EncodeMessage(message);
  ASSERT_TRUE(frame);
  peer.Run([&](PeerIO& io) {
    io.ReadRequest();
    io.Send(frame->view());
  });
  const auto reply = link.Transaction(0x0303, {}, 600);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->dataLength, 9);
  EXPECT_EQ(DataOf(*reply), (Bytes{0x00, 0x41}));
  EXPECT_FALSE(reply->consistent());
}

TEST_F(DeviceLinkTest, FrameShorterThanAHeaderFails) {
  const auto frame = EncodeMessage(Bytes{0x03, 0x03});
  ASSERT_TRUE(frame);
  peer.Run([&](PeerIO& io) {
    io.ReadRequest();
    io.Send(frame->view());
  });
  EXPECT_EQ(link.Transaction(0x0303, {}, 600).error(), LinkError::kOtherCode);
}

TEST(DeviceLink, WithThePortClosedNothingIsSentOrRead) {
  SerialChannel channel;
  DeviceLink link(channel);
  const auto start = Clock::now();
  EXPECT_EQ(link.Transaction(0x0303, {}, 5000).error(), LinkError::kPortGone);
  EXPECT_EQ(link.AwaitReply(0x0303, 5000).error(), LinkError::kPortGone);
  EXPECT_LT(ElapsedMs(start), 100);
}

}  // namespace
}  // namespace tarvo::link
