#include "link/serial_channel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/scripted_peer.h"

namespace tarvo::link {
namespace {

using testing::Bytes;
using testing::PeerIO;
using testing::ScriptedPeer;
using Clock = std::chrono::steady_clock;

long ElapsedMs(Clock::time_point since) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

class SerialChannelTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(channel.OpenPort(peer.portPath())); }
  ScriptedPeer peer;
  SerialChannel channel;
};

TEST_F(SerialChannelTest, PassesAllByteValuesUnchangedBothWays) {
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  Bytes echoed;
  peer.Run([&](PeerIO& io) { io.Send(all); });
  for (int i = 0; i < 256; ++i) {
    const auto r = channel.ReadByte(1000);
    ASSERT_TRUE(r.ok()) << "byte " << i;
    echoed.push_back(r.byte);
  }
  EXPECT_EQ(echoed, all);
  ASSERT_TRUE(channel.WriteFrame(all));
  EXPECT_EQ(peer.Unread(), all);
}

TEST_F(SerialChannelTest, SilenceTimesOutAfterTheTimeoutAndALateByteIsKept) {
  const auto start = Clock::now();
  const auto r = channel.ReadByte(300);
  const long waited = ElapsedMs(start);
  EXPECT_EQ(r.status, ReadResult::Status::kTimeout);
  EXPECT_GE(waited, 290);
  EXPECT_LT(waited, 1000);

  peer.Run([](PeerIO& io) { io.Send(Bytes{0x5A}); });
  peer.Join();
  const auto late = channel.ReadByte(300);
  ASSERT_TRUE(late.ok());
  EXPECT_EQ(late.byte, 0x5A);
}

TEST_F(SerialChannelTest, FarEndClosingFailsTheReadAtOnce) {
  peer.Run([](PeerIO& io) { io.Unplug(); });
  peer.Join();
  const auto start = Clock::now();
  EXPECT_EQ(channel.ReadByte(5000).status, ReadResult::Status::kFailed);
  EXPECT_EQ(channel.ReadByte(5000).status, ReadResult::Status::kFailed) << "and stays failed";
  EXPECT_LT(ElapsedMs(start), 1000);
}

TEST_F(SerialChannelTest, SecondOpenOfTheSamePortFails) {
  SerialChannel second;
  EXPECT_FALSE(second.OpenPort(peer.portPath()));
  EXPECT_FALSE(second.IsOpen());
  EXPECT_TRUE(channel.ClosePort());
  EXPECT_TRUE(second.OpenPort(peer.portPath())) << "free again once closed";
}

TEST(SerialChannel, WithoutAPortEveryCallFailsAndCloseSucceeds) {
  SerialChannel channel;
  EXPECT_TRUE(channel.ClosePort());
  EXPECT_FALSE(channel.WriteFrame(Bytes{0x00, 0x01}));
  EXPECT_EQ(channel.ReadByte(1000).status, ReadResult::Status::kFailed);
  EXPECT_FALSE(channel.OpenPort("/nonexistent/tty"));
  EXPECT_FALSE(channel.IsOpen());
}

}  // namespace
}  // namespace tarvo::link
