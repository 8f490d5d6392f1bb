// The six version queries of the about box: each reply shape against its
// label and outcome line, the whole run against the simulated device, and a
// run with no port at all.
#include "protocol/versions.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "protocol/memory_form.h"
#include "protocol/operation_registry.h"
#include "sim/simulator.h"
#include "support/device_context.h"
#include "support/elapsed.h"
#include "support/scripted_peer.h"
#include "wire/command_codes.h"

namespace tarvo::protocol {
namespace {

using tarvo::testing::Bytes;
using tarvo::testing::Clock;
using tarvo::testing::DeviceContext;
using tarvo::testing::ElapsedMs;
using tarvo::testing::PeerIO;
using tarvo::testing::ScriptedPeer;

// Checks the about box's version queries from three sides. GetVersion for one module runs against
// a ScriptedPeer, and each case checks the request it read, the label and the log line. The
// registered "GetVersions" operation runs against the simulator, and its six labels are read back
// by control id. QueryVersions runs on a channel that was never opened. VersionsTest opens its
// channel on the peer's port in SetUp, and each case resets the shared form before it queries.
// Module finds a module's entry in kVersionModules by its number.
const VersionModule& Module(std::uint8_t module) {
  const auto* found = std::find_if(kVersionModules.begin(), kVersionModules.end(),
                                   [&](const VersionModule& m) { return m.module == module; });
  EXPECT_NE(found, kVersionModules.end());
  return *found;
}

// One scripted reply. An empty frame makes the peer send nothing, so the query has to run into its
// read timeout.
struct VersionCase {
  const char* what;
  std::uint8_t module;
  Bytes frame;  // the whole frame the device sends; empty: silence
  std::string label;
  std::string log;
};

// Builds a kGetVersion reply. Empty data is replaced by the single module byte, so Frame(1, {})
// carries the data {1}, which is the echo alone.
Bytes Frame(std::uint8_t module, Bytes data) {
  return PeerIO::ReplyFrame(wire::cmd::kGetVersion, data.empty() ? Bytes{module} : data);
}

// Returns n letters cycling a..z, so n = 28 gives "abcdefghijklmnopqrstuvwxyzab". The output is
// fixed, so a cut prefix can be compared exactly.
std::string LongText(std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

// The reply data is the module echo, a zero status and then the text. Because insert copies by
// length, zero bytes inside the text reach the frame.
Bytes WithText(std::uint8_t module, const std::string& text) {
  Bytes data{module, 0x00};
  data.insert(data.end(), text.begin(), text.end());
  return PeerIO::ReplyFrame(wire::cmd::kGetVersion, data);
}

class VersionsTest : public ::testing::Test, protected DeviceContext {
 protected:
  void SetUp() override { ASSERT_TRUE(channel.OpenPort(peer.portPath())); }

  ScriptedPeer peer;
};

TEST_F(VersionsTest, EachReplyGivesItsLabelAndOutcome) {
  // The 70 letters are more than the label can hold. The expected label is "GSM: " plus the first
  // 58 letters, which is 5 + 58 = 63 characters.
  const std::string cut = LongText(70);
  const VersionCase cases[] = {
      {.what = "firmware 1.2, as the device frames it",
       .module = 0,
       .frame = Bytes{0x00, 0x02, 0x09, 0x02, 0x02, 0x02, 0x05, 0x01, 0x04, 0x31, 0x2E, 0x32},
       .label = "FW: 1.2",
       .log = "Get SW version...   success.\r\n"},
      {.what = "firmware without text",
       .module = 0,
       .frame = Frame(0, {0x00, 0x00}),
       .label = "FW: unknown.",
       .log = "Get SW version...   error (data format).\r\n"},
      {.what = "firmware refused without text: the length decides first",
       .module = 0,
       .frame = Frame(0, {0x00, 0x01}),
       .label = "FW: unknown.",
       .log = "Get SW version...   error (data format).\r\n"},
      {.what = "GSM without text",
       .module = 1,
       .frame = Frame(1, {0x01, 0x00}),
       .label = "GSM: ",
       .log = "Get GSM version...   success.\r\n"},
      {.what = "GSM with the echo alone",
       .module = 1,
       .frame = Frame(1, {0x01}),
       .label = "GSM: unknown.",
       .log = "Get GSM version...   error (data format).\r\n"},
      {.what = "WiFi echoing another module",
       .module = 5,
       .frame = WithText(4, "3.2"),
       .label = "WiFi: unknown.",
       .log = "Get WiFi version...   ack error.\r\n"},
      {.what = "LBLE refused",
       .module = 6,
       .frame = Frame(6, {0x06, 0x01, '1'}),
       .label = "LBLE: unknown.",
       .log = "Get LBLE version...   ack error.\r\n"},
      {.what = "XNB silent",
       .module = 4,
       .frame = {},
       .label = "XNB: unknown.",
       .log = "Get XNB version...   cmd sending error.\r\n"},
      {.what = "GNSS reply to another command",
       .module = 7,
       .frame = PeerIO::ReplyFrame(wire::cmd::kToggleLed, Bytes{7, 0, '5'}),
       .label = "GNSS: unknown.",
       .log = "Get GNSS version...   cmd sending error.\r\n"},
      {.what = "text up to its first zero byte",
       .module = 7,
       .frame = WithText(7, std::string("5.1\0junk", 8)),
       .label = "GNSS: 5.1",
       .log = "Get GNSS version...   success.\r\n"},
      {.what = "a text too long for the label is cut",
       .module = 1,
       .frame = WithText(1, cut),
       .label = "GSM: " + cut.substr(0, 58),
       .log = "Get GSM version...   success.\r\n"},
  };
  // For each case, the peer reads one request and sends the scripted frame while GetVersion runs.
  // Join then waits for the peer to finish before the request is checked.
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The form is reset so that its log holds only this case's outcome line.
    form = MemoryForm();
    Bytes request;
    peer.Run([&](PeerIO& io) {
      // value_or turns a missing request into empty bytes, so the comparison below fails with a
      // message instead of throwing.
      request = io.ReadRequest().value_or(Bytes{});
      if (!c.frame.empty()) io.Send(c.frame);
    });
    // The label starts as "stale", so every case proves that GetVersion overwrites it, including
    // with the "unknown." text.
    std::string label = "stale";
    const auto started = Clock::now();
    GetVersion(ctx, Module(c.module), label);
    const long took = ElapsedMs(started);
    peer.Join();
    // Every module is asked with the same bytes except the last one, which is the module number.
    EXPECT_EQ(request, (Bytes{0x00, 0x02, 0x00, 0x01, c.module}));
    EXPECT_EQ(label, c.label);
    EXPECT_LE(label.size(), kVersionLabelLimit);
    EXPECT_EQ(form.log(), c.log);
    if (c.frame.empty()) {
      // The version query waits 1200 ms for a byte, not the usual 600.
      EXPECT_GT(took, 1100);
    }
  }
}

// The simulator starts with default options. The log order fixes the order in which the six
// queries run, and the control ids 10001 to 10006 follow that same order.
TEST(Versions, AllSixFromTheSimulatedDeviceIntoTheForm) {
  std::string error;
  auto sim = sim::Simulator::Start({}, error);
  ASSERT_NE(sim, nullptr) << error;
  DeviceContext device;
  ASSERT_TRUE(device.channel.OpenPort(sim->portPath()));

  const OperationEntry* op = FindOperation("GetVersions");
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->run(device.ctx, 0), Outcome::kSuccess);
  EXPECT_EQ(device.form.log(),
            "Get SW version...   success.\r\n"
            "Get GSM version...   success.\r\n"
            "Get LBLE version...   success.\r\n"
            "Get GNSS version...   success.\r\n"
            "Get WiFi version...   success.\r\n"
            "Get XNB version...   success.\r\n");
  const std::pair<ControlId, const char*> labels[] = {
      {10001, "FW: 4.3.7"},       {10002, "GSM: GSM 2.04.1"},  {10003, "LBLE: LBLE 1.8.0"},
      {10004, "GNSS: GNSS 5.10"}, {10005, "WiFi: WiFi 3.2.0"}, {10006, "XNB: XNB 1.0.2"}};
  for (const auto& [id, text] : labels) EXPECT_EQ(device.form.Text(id), text) << id;
}

// With no port, every write fails at once. A total under 500 ms shows that no query waited for a
// reply. All six labels fall back to "unknown." and the outcome is kCmdSendingError.
TEST(Versions, WithoutAPortEveryQueryFailsAtTheWrite) {
  DeviceContext device;  // its channel never opened
  const auto started = Clock::now();
  const VersionsResult result = QueryVersions(device.ctx);
  EXPECT_LT(ElapsedMs(started), 500);
  EXPECT_EQ(result.outcome, Outcome::kCmdSendingError);
  EXPECT_EQ(result.labels, (VersionLabels{"FW: unknown.", "GSM: unknown.", "LBLE: unknown.",
                                          "GNSS: unknown.", "WiFi: unknown.", "XNB: unknown."}));
  EXPECT_EQ(device.form.log(),
            "Get SW version...   cmd sending error.\r\n"
            "Get GSM version...   cmd sending error.\r\n"
            "Get LBLE version...   cmd sending error.\r\n"
            "Get GNSS version...   cmd sending error.\r\n"
            "Get WiFi version...   cmd sending error.\r\n"
            "Get XNB version...   cmd sending error.\r\n");
}

}  // namespace
}  // namespace tarvo::protocol
