#include "cli/run_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/scripted_peer.h"

namespace tarvo::cli {
namespace {

using testing::Bytes;
using testing::PeerIO;
using testing::ScriptedPeer;

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result RunCli(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = RunCommand(args, out, err);
  return {status, out.str(), err.str()};
}

class RunCommandTest : public ::testing::Test {
 protected:
  ScriptedPeer peer;
  std::string formOut = ::testing::TempDir() + "tarvo_form_out.json";
};

TEST_F(RunCommandTest, UsageErrorsSendNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {"GetApn"},                                                 // no port
      {"--port", peer.portPath(), "GetNothing"},                  // unknown operation
      {"--port", peer.portPath(), "--set", "9999=1", "GetApn"},   // unknown control
      {"--port", peer.portPath(), "--set", "600=yes", "GetApn"},  // checkbox takes 0/1
      {"--port", peer.portPath(), "--set", "1232=3", "GetApn"},   // list row out of range
      {"--port", peer.portPath(), "GetButtonNumber"},             // index missing
      {"--port", peer.portPath(), "GetApn:1"},                    // index where none is taken
      {"--port", peer.portPath(), "GetVolume:x"},                 // index not a number
      {"--port", peer.portPath(), "--bogus", "GetApn"},           // unknown option
      {"--port", "/nonexistent/port", "GetApn"},                  // port cannot be opened
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const Result r = RunCli(args);
    EXPECT_EQ(r.status, kUsageError);
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_TRUE(peer.Unread().empty());
}

TEST_F(RunCommandTest, RunsOperationsInOrderAndWritesTheForm) {
  std::vector<Bytes> requests;
  peer.Run([&](PeerIO& io) {
    for (int i = 0; i < 3; ++i) {
      auto request = io.ReadRequest();
      if (!request) return;
      requests.push_back(*request);
      const std::uint16_t code = static_cast<std::uint16_t>(((*request)[0] << 8) | (*request)[1]);
      if (code == 0x0302) io.SendReply(code, Bytes{0x00});
      if (code == 0x0101) io.SendReply(code, Bytes{0x01, 0x00, '1', '1', '2'});
      if (code == 0x0509) io.SendReply(code, Bytes{0x00, 0x01});
    }
  });
  const Result r =
      RunCli({"--port", peer.portPath(), "--set", "1112=caf\xC3\xA9", "--set", "1206=1", "--set",
              "1533=-1", "--form-out", formOut, "SetApn", "GetButtonNumber:1", "GetLoraBand"});
  peer.Join();
  EXPECT_EQ(r.status, kAllSucceeded) << r.err;
  EXPECT_EQ(r.out,
            "Setting APN...   success.\r\n"
            "Getting red button number...   success.\r\n"
            "Getting LoRa band...   success.\r\n");
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0], (Bytes{0x03, 0x02, 0x00, 0x04, 'c', 'a', 'f', 0xE9}));

  std::ifstream in(formOut);
  const auto json = nlohmann::json::parse(in);
  EXPECT_EQ(json["1112"], "caf\xC3\xA9");
  EXPECT_EQ(json["1005"], "112");
  EXPECT_EQ(json["1206"], true);
  EXPECT_EQ(json["600"], false);
  EXPECT_EQ(json["1232"], 2);
  EXPECT_EQ(json["1533"], -1);
  EXPECT_EQ(json["1616"], 0);
  EXPECT_EQ(json.size(), 88u + 6u) << "the window's controls and the six version labels";
  std::remove(formOut.c_str());
}

TEST_F(RunCommandTest, AnyFailedOperationMakesTheStatusOne) {
  peer.Run([](PeerIO& io) {
    io.ReadRequest();
    io.SendReply(0x0303, Bytes{0x01});
  });
  const Result r = RunCli({"--port", peer.portPath(), "GetApn", "SetMicGain", "GetVolume:7"});
  EXPECT_EQ(r.status, kSomeFailed);
  // The index outside the setting does nothing at all, as for any caller.
  EXPECT_EQ(r.out, "Getting APN...   ack error.\r\nSetting mic gain...   error.\r\n");
}

TEST_F(RunCommandTest, ConnectRunsFirstAndAFailedConnectEndsTheRun) {
  peer.Run([](PeerIO& io) {
    io.ReadRequest();
    io.SendReply(0x0000, Bytes{0x00});  // status 0 at once: not the handshake
  });
  const Result r = RunCli({"--port", peer.portPath(), "--connect", "GetApn"});
  EXPECT_EQ(r.status, kSomeFailed);
  EXPECT_EQ(r.out, "Connecting...   ack error.\r\n");
  EXPECT_TRUE(peer.Unread().empty()) << "GetApn must not run";
}

}  // namespace
}  // namespace tarvo::cli
