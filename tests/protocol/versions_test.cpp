// The six version queries of the about box: each reply shape against its
// label and outcome line, the whole run against the simulated device, and a
// run with no port at all.
#include "protocol/versions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "link/device_link.h"
#include "protocol/memory_form.h"
#include "protocol/operation_registry.h"
#include "sim/simulator.h"
#include "support/scripted_peer.h"

namespace tarvo::protocol {
namespace {

using tarvo::testing::Bytes;
using tarvo::testing::PeerIO;
using tarvo::testing::ScriptedPeer;

const VersionModule& Module(std::uint8_t module) {
  const auto* found = std::find_if(kVersionModules.begin(), kVersionModules.end(),
                                   [&](const VersionModule& m) { return m.module == module; });
  EXPECT_NE(found, kVersionModules.end());
  return *found;
}

struct VersionCase {
  const char* what;
  std::uint8_t module;
  Bytes frame;  // the whole frame the device sends; empty: silence
  std::string label;
  std::string log;
};

Bytes Frame(std::uint8_t module, Bytes data) {
  return PeerIO::ReplyFrame(0x0002, data.empty() ? Bytes{module} : data);
}

std::string LongText(std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

Bytes WithText(std::uint8_t module, const std::string& text) {
  Bytes data{module, 0x00};
  data.insert(data.end(), text.begin(), text.end());
  return PeerIO::ReplyFrame(0x0002, data);
}

class VersionsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(channel.OpenPort(peer.portPath())); }

  ScriptedPeer peer;
  link::SerialChannel channel;
  link::DeviceLink deviceLink{channel};
  AuxDeviceCache auxDevices;
  MemoryForm form;
  OperationContext ctx{deviceLink, form, auxDevices};
};

TEST_F(VersionsTest, EachReplyGivesItsLabelAndOutcome) {
  const std::string cut = LongText(70);
  const VersionCase cases[] = {
      {"firmware 1.2, as the device frames it", 0,
       Bytes{0x00, 0x02, 0x09, 0x02, 0x02, 0x02, 0x05, 0x01, 0x04, 0x31, 0x2E, 0x32}, "FW: 1.2",
       "Get SW version...   success.\r\n"},
      {"firmware without text", 0, Frame(0, {0x00, 0x00}), "FW: unknown.",
       "Get SW version...   error (data format).\r\n"},
      {"firmware refused without text: the length decides first", 0, Frame(0, {0x00, 0x01}),
       "FW: unknown.", "Get SW version...   error (data format).\r\n"},
      {"GSM without text", 1, Frame(1, {0x01, 0x00}), "GSM: ", "Get GSM version...   success.\r\n"},
      {"GSM with the echo alone", 1, Frame(1, {0x01}), "GSM: unknown.",
       "Get GSM version...   error (data format).\r\n"},
      {"WiFi echoing another module", 5, WithText(4, "3.2"), "WiFi: unknown.",
       "Get WiFi version...   ack error.\r\n"},
      {"LBLE refused", 6, Frame(6, {0x06, 0x01, '1'}), "LBLE: unknown.",
       "Get LBLE version...   ack error.\r\n"},
      {"XNB silent", 4, {}, "XNB: unknown.", "Get XNB version...   cmd sending error.\r\n"},
      {"GNSS reply to another command", 7, PeerIO::ReplyFrame(0x0003, Bytes{7, 0, '5'}),
       "GNSS: unknown.", "Get GNSS version...   cmd sending error.\r\n"},
      {"text up to its first zero byte", 7, WithText(7, std::string("5.1\0junk", 8)), "GNSS: 5.1",
       "Get GNSS version...   success.\r\n"},
      {"a text too long for the label is cut", 1, WithText(1, cut), "GSM: " + cut.substr(0, 58),
       "Get GSM version...   success.\r\n"},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.what);
    form = MemoryForm();
    Bytes request;
    peer.Run([&](PeerIO& io) {
      request = io.ReadRequest().value_or(Bytes{});
      if (!c.frame.empty()) io.Send(c.frame);
    });
    std::string label = "stale";
    const auto started = std::chrono::steady_clock::now();
    GetVersion(ctx, Module(c.module), label);
    const auto took = std::chrono::steady_clock::now() - started;
    peer.Join();
    EXPECT_EQ(request, (Bytes{0x00, 0x02, 0x00, 0x01, c.module}));
    EXPECT_EQ(label, c.label);
    EXPECT_LE(label.size(), kVersionLabelLimit);
    EXPECT_EQ(form.log(), c.log);
    if (c.frame.empty()) {
      // The version query waits 1200 ms for a byte, not the usual 600.
      EXPECT_GT(took, std::chrono::milliseconds(1100));
    }
  }
}

TEST(Versions, AllSixFromTheSimulatedDeviceIntoTheForm) {
  std::string error;
  auto sim = sim::Simulator::Start({}, error);
  ASSERT_NE(sim, nullptr) << error;
  link::SerialChannel channel;
  ASSERT_TRUE(channel.OpenPort(sim->portPath()));
  link::DeviceLink deviceLink(channel);
  MemoryForm form;
  AuxDeviceCache auxDevices;
  OperationContext ctx{deviceLink, form, auxDevices};

  const OperationEntry* op = FindOperation("GetVersions");
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->run(ctx, 0), Outcome::kSuccess);
  EXPECT_EQ(form.log(),
            "Get SW version...   success.\r\n"
            "Get GSM version...   success.\r\n"
            "Get LBLE version...   success.\r\n"
            "Get GNSS version...   success.\r\n"
            "Get WiFi version...   success.\r\n"
            "Get XNB version...   success.\r\n");
  const std::pair<ControlId, const char*> labels[] = {
      {10001, "FW: 4.3.7"},       {10002, "GSM: GSM 2.04.1"},  {10003, "LBLE: LBLE 1.8.0"},
      {10004, "GNSS: GNSS 5.10"}, {10005, "WiFi: WiFi 3.2.0"}, {10006, "XNB: XNB 1.0.2"}};
  for (const auto& [id, text] : labels) EXPECT_EQ(form.Text(id), text) << id;
}

TEST(Versions, WithoutAPortEveryQueryFailsAtTheWrite) {
  link::SerialChannel channel;  // never opened
  link::DeviceLink deviceLink(channel);
  MemoryForm form;
  AuxDeviceCache auxDevices;
  OperationContext ctx{deviceLink, form, auxDevices};
  const auto started = std::chrono::steady_clock::now();
  const VersionsResult result = QueryVersions(ctx);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(500));
  EXPECT_EQ(result.outcome, Outcome::kCmdSendingError);
  EXPECT_EQ(result.labels, (VersionLabels{"FW: unknown.", "GSM: unknown.", "LBLE: unknown.",
                                          "GNSS: unknown.", "WiFi: unknown.", "XNB: unknown."}));
  EXPECT_EQ(form.log(),
            "Get SW version...   cmd sending error.\r\n"
            "Get GSM version...   cmd sending error.\r\n"
            "Get LBLE version...   cmd sending error.\r\n"
            "Get GNSS version...   cmd sending error.\r\n"
            "Get WiFi version...   cmd sending error.\r\n"
            "Get XNB version...   cmd sending error.\r\n");
}

}  // namespace
}  // namespace tarvo::protocol
