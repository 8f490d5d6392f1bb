// Opening a port: the log line in both its forms, the typed failure for each
// cause a caller acts on, and the words that go with it.
#include "ports/open_port.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "support/scripted_peer.h"

namespace tarvo::ports {
namespace {

using link::OpenFailureKind;

// Keeps each piece passed to AppendLog separately, so the tests can check how the open line is
// split as well as its text.
struct Log : link::LogSink {
  void AppendLog(std::string_view piece) override { pieces.emplace_back(piece); }
  std::vector<std::string> pieces;
};

TEST(OpenPort, WritesTheOpenLineInTwoPiecesAndHoldsThePort) {
  testing::ScriptedPeer peer;
  link::SerialChannel channel;
  Log log;
  // On success the line arrives in two pieces: first the attempt with its trailing spaces, then
  // "success." with CR LF.
  ASSERT_TRUE(OpenPort(channel, peer.portPath(), &log).has_value());
  EXPECT_TRUE(channel.IsOpen());
  EXPECT_EQ(log.pieces, (std::vector<std::string>{
                            "Trying to open port " + peer.portPath() + "...   ", "success.\r\n"}));

  link::SerialChannel other;
  Log otherLog;
  // The first channel still holds the port, so this open fails as kHeld. Its log gets the same
  // first piece, then " error." with a leading space.
  const auto held = OpenPort(other, peer.portPath(), &otherLog);
  ASSERT_FALSE(held.has_value());
  EXPECT_EQ(held.error().kind, OpenFailureKind::kHeld);
  EXPECT_EQ(held.error().reason, "it is held by another program");
  EXPECT_EQ(otherLog.pieces,
            (std::vector<std::string>{"Trying to open port " + peer.portPath() + "...   ",
                                      " error.\r\n"}));
  EXPECT_FALSE(other.IsOpen());
}

TEST(OpenPort, AMissingPortFailsAsMissingAndWithoutALogWritesNothing) {
  link::SerialChannel channel;
  // With a null log sink the open still fails with a typed kind and a reason, and nothing is
  // written anywhere.
  const auto missing = OpenPort(channel, "/nonexistent/port", nullptr);
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().kind, OpenFailureKind::kMissing);
  EXPECT_EQ(missing.error().reason, "there is no such port");
  EXPECT_FALSE(channel.IsOpen());
}

TEST(ClassifyOpenFailure, NamesTheKindAndTheCauseAPersonCanActOn) {
  struct Case {
    int error;
    std::string path;
    OpenFailureKind kind;
    std::string reason;
  };
  // Each errno maps to a kind and a reason. ENODEV, ENXIO and EIO all count as the port being
  // gone. ENOTTY, which has no case of its own, falls to kOther with strerror's text as the
  // reason.
  const Case cases[] = {
      {EBUSY, "/dev/ttyUSB0", OpenFailureKind::kHeld, "it is held by another program"},
      {ENOENT, "/dev/ttyUSB0", OpenFailureKind::kMissing, "there is no such port"},
      {ENODEV, "/dev/ttyUSB0", OpenFailureKind::kGone, "the port is gone"},
      {ENXIO, "/dev/ttyUSB0", OpenFailureKind::kGone, "the port is gone"},
      {EIO, "/dev/ttyUSB0", OpenFailureKind::kGone, "the port is gone"},
      // A device that cannot be looked at names the usual group.
      {EACCES, "/no/such/port", OpenFailureKind::kPermission,
       "permission denied: join the group dialout (sudo usermod -aG dialout $USER), then log "
       "in again"},
      {ENOTTY, "/dev/null", OpenFailureKind::kOther, std::strerror(ENOTTY)},
  };
  for (const Case& c : cases) {
    // Labels any failure with the errno of the case being checked.
    SCOPED_TRACE(c.error);
    const link::OpenFailure failure = link::ClassifyOpenFailure(c.error, c.path);
    EXPECT_EQ(failure.kind, c.kind);
    EXPECT_EQ(failure.reason, c.reason);
  }
}

}  // namespace
}  // namespace tarvo::ports
