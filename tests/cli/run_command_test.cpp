/*
 * Runs RunCommand against a ScriptedPeer, checking its exit status, its log on standard output and
 * its one-line messages on standard error. A test that needs answers gives the peer a script with
 * Run before calling RunCli and calls Join before it looks at what the script recorded; tests that
 * expect nothing sent check that Unread is empty. The form the run writes is JSON keyed by control
 * id, one entry for each control and version label.
 */
#include "cli/run_command.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "link/serial_channel.h"
#include "protocol/control_inventory.h"
#include "protocol/versions.h"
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

// Like the profile tests' Cli, but through RunCommand and its default session.
Result RunCli(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = RunCommand(args, out, err);
  return {status, out.str(), err.str()};
}

// A peer that answers one GetApn with `apn`.
std::function<void(PeerIO&)> ReplyApn(std::string apn) {
  // The request is read but not checked; the reply is a status byte 0 followed by the APN's
  // characters.
  return [apn = std::move(apn)](PeerIO& io) {
    io.ReadRequest();
    Bytes reply{0x00};
    reply.insert(reply.end(), apn.begin(), apn.end());
    io.SendReply(0x0303, reply);
  };
}

class RunCommandTest : public ::testing::Test {
 protected:
  // The log's first line, the port opened.
  std::string Opened() const {
    return "Trying to open port " + peer.portPath() + "...   success.\r\n";
  }

  ScriptedPeer peer;
  // A fixed name under TempDir; the tests that write it remove it themselves.
  std::string formOut = ::testing::TempDir() + "tarvo_form_out.json";
};

TEST_F(RunCommandTest, UsageErrorsSendNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string says;  // the one line on standard error contains it
  };
  const std::string port = peer.portPath();
  // The index errors count as usage errors: 3 is one row past list 1232's -1 to 2, and an index
  // far too large for any integer gets the same range message. An unknown name is echoed with its
  // control bytes escaped, ESC as \x1b and carriage return as \x0d.
  const Case cases[] = {
      {{"GetApn"}, "--port PATH is required"},
      {{"--port", port, "GetNothing"}, "unknown operation GetNothing"},
      {{"--port", port, "--set", "9999=1", "GetApn"}, "no control with id 9999"},
      {{"--port", port, "--set", "99999999999=1", "GetApn"}, "no control with id 99999999999"},
      {{"--port", port, "--set", "600=yes", "GetApn"}, "checkbox 600 takes 0 or 1"},
      {{"--port", port, "--set", "1232=3", "GetApn"}, "list 1232 takes a row from -1 to 2"},
      // A text the device refuses is named by its key and character.
      {{"--port", port, "--set", "1112=inter\r\nnet", "SetApn"},
       "control 1112 (data.apn): character U+000D is not allowed"},
      {{"--port", port, "--set", "1304=B\xC3\xBCro", "SetWifiSsid"},
       "control 1304 (wifi.ssid): character U+00FC is not allowed"},
      {{"--port", port, "GetButtonNumber"}, "GetButtonNumber needs an index"},
      {{"--port", port, "GetApn:1"}, "GetApn takes no index"},
      {{"--port", port, "GetVolume:x"}, "the index of GetVolume is not a number"},
      {{"--port", port}, "no operation given"},
      {{"--port", port, "--set", "1112=x"}, "no operation given"},
      // An index no setting has, however far out, is one error before any
      // byte is sent.
      {{"--port", port, "GetSizTag:8"}, "the index of GetSizTag is out of range: 0 to 7"},
      {{"--port", port, "GetSizTag:9"}, "the index of GetSizTag is out of range: 0 to 7"},
      {{"--port", port, "GetSizTag:99999999999999999999"},
       "the index of GetSizTag is out of range: 0 to 7"},
      {{"--port", port, "SetVolume:-1"}, "the index of SetVolume is out of range: 0 to 1"},
      {{"--port", port, "Get\x1b[2J\r"}, "unknown operation Get\\x1b[2J\\x0d"},
      {{"--port", port, "--bogus", "GetApn"}, "unknown option --bogus"},
      {{"--port", port, "--form-out", ::testing::TempDir(), "GetApn"}, "cannot write"},
      {{"--port", port, "--form-out", "", "GetApn"}, "an empty path names no file"},
      {{"--port", port, "GetApn", "--form-out"}, "--form-out needs a value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Result r = RunCli(c.args);
    EXPECT_EQ(r.status, kUsageError);
    EXPECT_TRUE(r.out.empty());
    // One line per error, always on standard error.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // Nothing reached the peer in any case.
  EXPECT_TRUE(peer.Unread().empty());
}

// The log shows the open as the port dialog does; standard error says why.
TEST_F(RunCommandTest, APortThatIsNotThereEndsTheOpenLineInError) {
  const Result r = RunCli({"--port", "/nonexistent/port", "GetApn"});
  EXPECT_EQ(r.status, kUsageError);
  // The open is logged on standard output like any operation, ending in error, before the reason
  // goes to standard error.
  EXPECT_EQ(r.out, "Trying to open port /nonexistent/port...    error.\r\n");
  EXPECT_EQ(r.err, "tarvoconfig-cli: cannot open port /nonexistent/port: there is no such port\n");
}

TEST_F(RunCommandTest, APortHeldByAnotherProgramSaysSo) {
  link::SerialChannel holder;
  // A second open of a port already held here is reported as held by another program.
  ASSERT_TRUE(holder.OpenPort(peer.portPath()));
  const Result r = RunCli({"--port", peer.portPath(), "GetApn"});
  EXPECT_EQ(r.status, kUsageError);
  EXPECT_EQ(r.err, "tarvoconfig-cli: cannot open port " + peer.portPath() +
                       ": it is held by another program\n");
}

TEST_F(RunCommandTest, RunsOperationsInOrderAndWritesTheForm) {
  std::vector<Bytes> requests;
  peer.Run([&](PeerIO& io) {
    for (int i = 0; i < 3; ++i) {
      auto request = io.ReadRequest();
      if (!request) return;
      requests.push_back(*request);
      // The code is the first two request bytes, high byte first: 0x03 and 0x02 give 0x0302. The
      // loop stops early if a request does not come.
      const std::uint16_t code = static_cast<std::uint16_t>(((*request)[0] << 8) | (*request)[1]);
      if (code == 0x0302) io.SendReply(code, Bytes{0x00});
      if (code == 0x0101) io.SendReply(code, Bytes{0x01, 0x00, '1', '1', '2'});
      if (code == 0x0509) io.SendReply(code, Bytes{0x00, 0x01});
    }
  });
  const Result r =
      RunCli({"--port", peer.portPath(), "--set", "1112=cafe", "--set", "1206=1", "--set",
              "1533=-1", "--form-out", formOut, "SetApn", "GetButtonNumber:1", "GetLoraBand"});
  peer.Join();
  EXPECT_EQ(r.status, kAllSucceeded) << r.err;
  EXPECT_EQ(r.out, Opened() +
                       "Setting APN...   success.\r\n"
                       "Getting red button number...   success.\r\n"
                       "Getting LoRa band...   success.\r\n");
  ASSERT_EQ(requests.size(), 3u);
  // The request is the code, two more bytes, then the text: 4 + 4 = 8 bytes, as the password test
  // counts 4 + 31.
  EXPECT_EQ(requests[0], (Bytes{0x03, 0x02, 0x00, 0x04, 'c', 'a', 'f', 'e'}));

  std::ifstream in(formOut);
  const auto json = nlohmann::json::parse(in);
  // The form holds values given with --set, values read back such as "112" under 1005, and the
  // controls neither set nor read.
  EXPECT_EQ(json["1112"], "cafe");
  EXPECT_EQ(json["1005"], "112");
  EXPECT_EQ(json["1206"], true);
  EXPECT_EQ(json["600"], false);
  EXPECT_EQ(json["1232"], 2);
  EXPECT_EQ(json["1533"], -1);
  EXPECT_EQ(json["1616"], 0);
  // One entry for every control and every version label, whether or not the run touched it.
  EXPECT_EQ(json.size(),
            protocol::ControlInventory().size() + protocol::VersionLabelControls().size())
      << "the window's controls and the version labels";
  std::remove(formOut.c_str());
}

TEST_F(RunCommandTest, AnyFailedOperationMakesTheStatusOne) {
  // Only GetApn is answered, with status byte 1; SetMicGain still runs after that ack error and
  // logs error, so the run goes on past a failed operation.
  peer.Run([](PeerIO& io) {
    io.ReadRequest();
    io.SendReply(0x0303, Bytes{0x01});
  });
  const Result r = RunCli({"--port", peer.portPath(), "GetApn", "SetMicGain"});
  EXPECT_EQ(r.status, kSomeFailed);
  EXPECT_EQ(r.out, Opened() + "Getting APN...   ack error.\r\nSetting mic gain...   error.\r\n");
}

// Form semantics stay: a filter changes what it is given, an operation reads
// no more than it takes. Each change is one line on standard error.
TEST_F(RunCommandTest, ValuesThatDoNotReachTheDeviceAsGivenAreNamed) {
  // Each --set passes through the control's input filter: 1004 and 1005 lose what follows the
  // digits, 1107's "500" becomes "50", and a later --set of the same control replaces the earlier
  // one, so 1107 ends as "12a", read as 12.
  const std::string password39(39, 'p');
  std::optional<Bytes> request;
  peer.Run([&](PeerIO& io) {
    request = io.ReadRequest();
    io.SendReply(0x020D, Bytes{0x00});
  });
  const Result r = RunCli({"--port", peer.portPath(), "--set", "1004=+7900123abc", "--set",
                           "1005=+7\xD0\xB1", "--set", "1107=500", "--set", "1107=12a", "--set",
                           "1125=" + password39, "SetMqttPassword"});
  peer.Join();
  EXPECT_EQ(r.status, kAllSucceeded) << r.err;
  EXPECT_EQ(r.out, Opened() + "Setting MQTT PASSWORD...   success.\r\n");
  ASSERT_TRUE(request);
  // The 39-character password reaches the device as its first 31 characters: 4 + 31 = 35 request
  // bytes.
  EXPECT_EQ(request->size(), 4u + 31u) << "the operation reads 31 characters";
  EXPECT_EQ(r.err,
            "tarvoconfig-cli: control 1004 (voice.button1_number) given \"+7900123abc\", "
            "placed \"+7900123\" (its input filter)\n"
            "tarvoconfig-cli: control 1005 (voice.button2_number) given \"+7\xD0\xB1\", "
            "placed \"+7\" (its input filter)\n"
            "tarvoconfig-cli: control 1107 (data.period_s) given \"500\", placed \"50\" "
            "(its input filter)\n"
            "tarvoconfig-cli: control 1107 (data.period_s) holds \"12a\", read as the number 12\n"
            "tarvoconfig-cli: control 1125 (mqtt.password) holds \"" +
                password39 + "\", SetMqttPassword reads \"" + std::string(31, 'p') +
                "\" (its first 31 characters)\n");
}

// The log and the form are the run's record: one that cannot be written is
// an error, and the run stops rather than go on unrecorded.
TEST_F(RunCommandTest, ALogThatCannotBeWrittenEndsTheRunWithStatusTwo) {
  peer.Run([](PeerIO& io) {
    io.ReadRequest();
    io.SendReply(0x0303, Bytes{0x00, 'a'});
  });
  // Like standard output on a full disk: every write fails.
  struct FullBuffer : std::streambuf {
    // With no buffer set, every character goes through overflow, so returning eof fails every
    // write to `broken`.
    int_type overflow(int_type) override { return traits_type::eof(); }
  } full;
  std::ostream broken(&full);
  std::ostringstream err;
  // The first operation's log fails to write, the run stops with kUsageError, and GetImei is never
  // sent.
  EXPECT_EQ(RunCommand(std::vector<std::string>{"--port", peer.portPath(), "GetApn", "GetImei"},
                       broken, err),
            kUsageError);
  peer.Join();
  EXPECT_EQ(err.str(), "tarvoconfig-cli: cannot write the log to standard output\n");
  EXPECT_TRUE(peer.Unread().empty()) << "GetImei must not run";
}

TEST_F(RunCommandTest, TheFormFileIsWrittenWholeAfterTheRunOrNotAtAll) {
  const std::string previous = "{\"kept\": true}\n";
  const auto contents = [this] {
    std::ifstream in(formOut);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // The earlier contents and a 0640 mode are set first, so the checks below can tell whether the
  // file was replaced and what mode it kept.
  std::ofstream(formOut) << previous;
  ::chmod(formOut.c_str(), 0640);

  // A port that cannot be opened leaves the file as it was.
  EXPECT_EQ(RunCli({"--port", "/nonexistent/port", "--form-out", formOut, "GetApn"}).status,
            kUsageError);
  // The form is written only after the run, so a run that ends at the open leaves the earlier file
  // as it was.
  EXPECT_EQ(contents(), previous);

  // Written through a symbolic link, in the mode the file had.
  const std::string link = formOut + ".link";
  std::remove(link.c_str());
  ASSERT_EQ(::symlink(formOut.c_str(), link.c_str()), 0);
  peer.Run(ReplyApn("x"));
  EXPECT_EQ(RunCli({"--port", peer.portPath(), "--form-out", link, "GetApn"}).status,
            kAllSucceeded);
  peer.Join();
  EXPECT_EQ(nlohmann::json::parse(contents())["1112"], "x");
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  // The link is still a link, and the file it points to holds the new form in its earlier 0640
  // mode.
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(formOut.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  std::remove(link.c_str());
  std::remove(formOut.c_str());
}

// Standard output, a pipe, a FIFO or a device is written into as it stands:
// there is no file beside it to rename.
TEST_F(RunCommandTest, AFormOutThatIsNotAFileIsWrittenInto) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  peer.Run(ReplyApn("piped"));
  // /proc/self/fd/N names the pipe's write end; the form goes into the pipe as it stands.
  const Result r = RunCli({"--port", peer.portPath(), "--form-out",
                           "/proc/self/fd/" + std::to_string(ends[1]), "GetApn"});
  peer.Join();
  ::close(ends[1]);
  std::string text;
  char chunk[4096];
  for (ssize_t n; (n = ::read(ends[0], chunk, sizeof chunk)) > 0;) text.append(chunk, n);
  ::close(ends[0]);
  EXPECT_EQ(r.status, kAllSucceeded) << r.err;
  EXPECT_EQ(nlohmann::json::parse(text)["1112"], "piped");
}

TEST_F(RunCommandTest, ConnectRunsFirstAndAFailedConnectEndsTheRun) {
  peer.Run([](PeerIO& io) {
    io.ReadRequest();
    // Connect's request gets reply code 0x0000 with status 0, and the run logs an ack error for
    // Connect.
    io.SendReply(0x0000, Bytes{0x00});  // status 0 at once: not the handshake
  });
  const Result r = RunCli({"--port", peer.portPath(), "--connect", "GetApn"});
  EXPECT_EQ(r.status, kSomeFailed);
  EXPECT_EQ(r.out, Opened() + "Connecting...   ack error.\r\n");
  // A failed Connect ends the run: GetApn is not sent, and the status is kSomeFailed.
  EXPECT_TRUE(peer.Unread().empty()) << "GetApn must not run";
}

}  // namespace
}  // namespace tarvo::cli
