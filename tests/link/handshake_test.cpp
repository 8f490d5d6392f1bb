/*
 * Tests the connect and disconnect handshakes over a DeviceLink to a scripted peer. StringLog
 * collects what each handshake writes, so both the result and the exact log line are checked.
 * Connect cases vary the peer's first and second replies and the delay before the second.
 * Disconnect is checked for closing the port only on acceptance, and DisconnectOnExit for leaving
 * it open.
 */
#include "link/handshake.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_peer.h"

namespace tarvo::link {
namespace {

using testing::Bytes;
using testing::PeerIO;
using testing::ScriptedPeer;

struct StringLog : LogSink {
  // The pieces are appended with no separator, so the expected text includes the spaces and line
  // ending written between prefix and outcome.
  void AppendLog(std::string_view text) override { text_.append(text); }
  std::string text_;
};

class HandshakeTest : public ::testing::Test {
 protected:
  // The port opens before each test; if it fails, the test stops there.
  void SetUp() override { ASSERT_TRUE(channel.OpenPort(peer.portPath())); }
  ScriptedPeer peer;
  SerialChannel channel;
  DeviceLink link{channel};
  StringLog log;
};

TEST_F(HandshakeTest, ConnectOutcomes) {
  struct Case {
    const char* name;
    Bytes first;
    std::optional<Bytes> second;  // nullopt: never sent
    int secondDelayMs;
    HandshakeResult result;
    const char* outcome;
  };
  const Case cases[] = {
      {"two frames", {0x01}, Bytes{0x00}, 0, HandshakeResult::kSuccess, "success.\r\n"},
      {"second frame late", {0x01}, Bytes{0x00}, 1500, HandshakeResult::kSuccess, "success.\r\n"},
      {"status 0 at once awaits nothing",
       {0x00},
       std::nullopt,
       0,
       HandshakeResult::kAckFailed,
       "ack error.\r\n"},
      {"first reply with two data bytes",
       {0x01, 0x00},
       std::nullopt,
       0,
       HandshakeResult::kAckFailed,
       "ack error.\r\n"},
      {"second frame with status 1",
       {0x01},
       Bytes{0x01},
       0,
       HandshakeResult::kAckFailed,
       "ack error.\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's log is shared by every case and cleared each time, so each expectation sees
    // only its own case's text.
    log.text_.clear();
    std::optional<Bytes> request;
    peer.Run([&](PeerIO& io) {
      request = io.ReadRequest();
      io.SendReply(kConnectCode, c.first);
      // Cases without a second frame stop here, and Connect must end on the first reply alone.
      if (!c.second) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(c.secondDelayMs));
      io.SendReply(kConnectCode, *c.second);
    });
    EXPECT_EQ(Connect(link, log), c.result);
    peer.Join();
    // The request is the same four bytes whatever the peer answers.
    EXPECT_EQ(request, (Bytes{0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(log.text_, std::string("Connecting...   ") + c.outcome);
    // Connect leaves the port open in every case, success or failure.
    EXPECT_TRUE(channel.IsOpen());
  }
}

TEST_F(HandshakeTest, ConnectWithNoReplyIsASendingError) {
  // The first reply's wait is the ordinary 600 ms.
  EXPECT_EQ(Connect(link, log), HandshakeResult::kSendFailed);
  EXPECT_EQ(log.text_, "Connecting...   cmd sending error.\r\n");
}

TEST_F(HandshakeTest, DisconnectClosesThePortOnlyWhenAccepted) {
  peer.Run([](PeerIO& io) {
    io.ReadRequest();
    io.SendReply(kDisconnectCode, Bytes{0x01});
    io.ReadRequest();
    io.SendReply(kDisconnectCode, Bytes{0x00});
  });
  // The first reply refuses the disconnect, and the port stays open for another try.
  EXPECT_EQ(Disconnect(link, log), HandshakeResult::kAckFailed);
  EXPECT_TRUE(channel.IsOpen());
  EXPECT_EQ(Disconnect(link, log), HandshakeResult::kSuccess);
  EXPECT_FALSE(channel.IsOpen());
  EXPECT_EQ(log.text_, "Disconnecting...   ack error.\r\nDisconnecting...   success.\r\n");
}

TEST_F(HandshakeTest, DisconnectOnExitLeavesThePortOpen) {
  peer.Run([](PeerIO& io) {
    io.ReadRequest();
    io.SendReply(kDisconnectCode, Bytes{0x00});
  });
  // The peer accepts, yet the port stays open, unlike with Disconnect.
  EXPECT_EQ(DisconnectOnExit(link, log), HandshakeResult::kSuccess);
  EXPECT_TRUE(channel.IsOpen());
  EXPECT_EQ(log.text_, "Disconnecting...   success.\r\n");
}

}  // namespace
}  // namespace tarvo::link
