/*
 * Exercises SerialChannel against a ScriptedPeer that plays the far end of a port. Before each
 * test the fixture opens the channel on the peer's port. Each test then has the peer send, unplug
 * or read back, while the channel reads one byte at a time with a timeout in milliseconds. Each
 * call returns a value that tests true on success and otherwise carries a LinkError in error().
 * The tests pin down which error each case gives: kTimeout on silence, kPortGone once the far end
 * closes or no port is open, and kCancelled while a cancel request stands, whether it came from
 * another thread or a signal handler, until ClearCancel.
 */
#include "link/serial_channel.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/time.h>

#include <chrono>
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

class SerialChannelTest : public ::testing::Test {
 protected:
  // A fatal ASSERT in SetUp makes gtest skip the test body, so no test runs against a channel
  // whose open failed.
  void SetUp() override { ASSERT_TRUE(channel.OpenPort(peer.portPath())); }
  // Members are destroyed in reverse order, so the channel is torn down and closes its side before
  // the peer goes away.
  ScriptedPeer peer;
  SerialChannel channel;
};

TEST_F(SerialChannelTest, PassesAllByteValuesUnchangedBothWays) {
  // All 256 byte values in order, so any byte the channel changed, dropped or added shows as a
  // mismatch in one of the two directions.
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  Bytes echoed;
  peer.Run([&](PeerIO& io) { io.Send(all); });
  for (int i = 0; i < 256; ++i) {
    // Each byte gets its own 1000 ms bound, so a lost byte fails the test at that index instead of
    // hanging it.
    const auto r = channel.ReadByte(1000);
    ASSERT_TRUE(r) << "byte " << i;
    echoed.push_back(*r);
  }
  EXPECT_EQ(echoed, all);
  // The same 256 bytes go the other way; the test expects the peer to hold exactly the frame once
  // WriteFrame has returned true.
  ASSERT_TRUE(channel.WriteFrame(all));
  EXPECT_EQ(peer.Unread(), all);
}

TEST_F(SerialChannelTest, SilenceTimesOutAfterTheTimeoutAndALateByteIsKept) {
  const auto start = Clock::now();
  // Nothing is sent, so this read can only end by its 300 ms timeout.
  const auto r = channel.ReadByte(300);
  const long waited = ElapsedMs(start);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), LinkError::kTimeout);
  // The 10 ms margin below 300 allows for clock granularity; the 1000 ms ceiling catches a read
  // that ignores its timeout.
  EXPECT_GE(waited, 290);
  EXPECT_LT(waited, 1000);

  // Join returns only when the peer's script has run, so the byte is sent after the timed-out
  // read; it must not have been lost with that read.
  peer.Run([](PeerIO& io) { io.Send(Bytes{0x5A}); });
  peer.Join();
  const auto late = channel.ReadByte(300);
  ASSERT_TRUE(late);
  EXPECT_EQ(*late, 0x5A);
}

TEST_F(SerialChannelTest, FarEndClosingFailsTheReadAtOnce) {
  // The peer closes its end before any read starts.
  peer.Run([](PeerIO& io) { io.Unplug(); });
  peer.Join();
  const auto start = Clock::now();
  // Each read asks for 5000 ms, yet both together must finish within 1000 ms: a hang-up ends the
  // read at once and is not waited out.
  EXPECT_EQ(channel.ReadByte(5000).error(), LinkError::kPortGone);
  EXPECT_EQ(channel.ReadByte(5000).error(), LinkError::kPortGone) << "and stays failed";
  EXPECT_LT(ElapsedMs(start), 1000);
}

TEST_F(SerialChannelTest, SecondOpenOfTheSamePortFails) {
  SerialChannel second;
  // The fixture's channel already holds the port, so a second channel cannot open it, and the
  // failed open leaves that channel closed.
  EXPECT_FALSE(second.OpenPort(peer.portPath()));
  EXPECT_FALSE(second.IsOpen());
  EXPECT_TRUE(channel.ClosePort());
  EXPECT_TRUE(second.OpenPort(peer.portPath())) << "free again once closed";
}

TEST_F(SerialChannelTest, CancelFromAnotherThreadEndsTheWaitAndHoldsUntilCleared) {
  // The cancel arrives from another thread 100 ms into a 5000 ms read; the read must end with
  // kCancelled well before its timeout.
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    channel.RequestCancel();
  });
  auto start = Clock::now();
  EXPECT_EQ(channel.ReadByte(5000).error(), LinkError::kCancelled);
  EXPECT_LT(ElapsedMs(start), 2000);
  canceller.join();

  // Bytes waiting do not beat a pending cancel, and nothing goes out.
  peer.Run([](PeerIO& io) { io.Send(Bytes{0x5A}); });
  peer.Join();
  start = Clock::now();
  // The cancel still stands: the byte that arrived in the meantime is not handed out, WriteFrame
  // sends nothing, and neither call waits.
  EXPECT_EQ(channel.ReadByte(5000).error(), LinkError::kCancelled);
  EXPECT_EQ(channel.WriteFrame(Bytes{0x00, 0x01}).error(), LinkError::kCancelled);
  EXPECT_LT(ElapsedMs(start), 1000) << "not the 5 s asked for";
  EXPECT_TRUE(peer.Unread().empty());

  // Clearing the cancel brings normal reads back; the byte held back during the cancel is still
  // there to be read.
  channel.ClearCancel();
  EXPECT_FALSE(channel.CancelRequested());
  const auto kept = channel.ReadByte(300);
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, 0x5A);
  // With that byte gone the port is silent again, so even 50 ms ends in kTimeout.
  EXPECT_EQ(channel.ReadByte(50).error(), LinkError::kTimeout);
}

// One read takes all that has arrived; the bytes after the first are handed
// out as if still in the port: in order, at once, never past a cancel, and
// also after the far end has gone.
TEST_F(SerialChannelTest, ABurstComesOutByteByByteAsFromThePort) {
  peer.Run([](PeerIO& io) { io.Send(Bytes{1, 2, 3, 4}); });
  peer.Join();
  // All four bytes were sent before this read; by the test's comment, it takes them all and
  // returns only the first.
  const auto first = channel.ReadByte(300);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, 1);

  // The pseudo-terminal hands written bytes over a moment later: let them
  // all arrive, so that the next read takes them before the hang-up.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The three bytes still held do not beat a pending cancel.
  channel.RequestCancel();
  EXPECT_EQ(channel.ReadByte(300).error(), LinkError::kCancelled);
  channel.ClearCancel();
  // A timeout of 0 still returns a byte the channel already holds.
  const auto second = channel.ReadByte(0);
  ASSERT_TRUE(second) << "already there: no wait needed";
  EXPECT_EQ(*second, 2);

  peer.Run([](PeerIO& io) { io.Unplug(); });
  peer.Join();
  // After the far end unplugs, the held bytes 3 and 4 still come out in order; only after them
  // does the read report kPortGone.
  for (std::uint8_t expected : {3, 4}) {
    const auto r = channel.ReadByte(300);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, expected);
  }
  EXPECT_EQ(channel.ReadByte(300).error(), LinkError::kPortGone);
}

// A sigaction handler is a plain function pointer, and a lambda without captures converts to one,
// so the channel has to be reached through this global.
SerialChannel* gSignalledChannel = nullptr;

TEST_F(SerialChannelTest, CancelFromASignalHandlerEndsTheWait) {
  gSignalledChannel = &channel;
  struct sigaction action {};
  // RequestCancel is called from inside the signal handler, so the test expects it to work in
  // signal context.
  action.sa_handler = [](int) { gSignalledChannel->RequestCancel(); };
  struct sigaction previous {};
  ASSERT_EQ(::sigaction(SIGALRM, &action, &previous), 0);
  // it_value of 100 ms with it_interval left at zero fires SIGALRM once, 100 ms into the 5000 ms
  // read below.
  itimerval once{};
  once.it_value.tv_usec = 100 * 1000;
  ASSERT_EQ(::setitimer(ITIMER_REAL, &once, nullptr), 0);
  const auto start = Clock::now();
  const auto read = channel.ReadByte(5000);
  ::sigaction(SIGALRM, &previous, nullptr);
  gSignalledChannel = nullptr;
  EXPECT_EQ(read.error(), LinkError::kCancelled);
  EXPECT_LT(ElapsedMs(start), 2000);
}

// No fixture here: the channel is never opened.
TEST(SerialChannel, WithoutAPortEveryCallFailsAndCloseSucceeds) {
  SerialChannel channel;
  // Closing a channel that was never opened counts as success, so ClosePort needs no IsOpen check
  // before it.
  EXPECT_TRUE(channel.ClosePort());
  EXPECT_EQ(channel.WriteFrame(Bytes{0x00, 0x01}).error(), LinkError::kPortGone);
  EXPECT_EQ(channel.ReadByte(1000).error(), LinkError::kPortGone);
  // A path that does not exist fails to open and leaves the channel closed.
  EXPECT_FALSE(channel.OpenPort("/nonexistent/tty"));
  EXPECT_FALSE(channel.IsOpen());
}

}  // namespace
}  // namespace tarvo::link
