// What the simulated device puts on the wire: the Connect handshake and its
// delay, each injected fault, pacing, the trace, and garbage coming in.
#include <gtest/gtest.h>
#include <poll.h>

#include <random>

#include "link/handshake.h"
#include "sim/state_json.h"
#include "sim_client.h"
#include "support/elapsed.h"

namespace tarvo::sim::testing {
namespace {

using std::chrono::milliseconds;
using ::tarvo::testing::Clock;
using ::tarvo::testing::Elapsed;

// 0x0104 sets this same gain, as the later tests show: after setting 5, this Get answers {0, 5}.
constexpr CommandCode kGetMicGain = 0x0105;
const Bytes kMicGainReply{0, 3};  // the default gain

// It keeps every line the handshake writes, so a failed handshake check prints the whole log.
class NullLog : public link::LogSink {
 public:
  void AppendLog(std::string_view text) override { lines += text; }
  std::string lines;
};

// Status 1 must arrive within the 100 ms Ask, and status 0 only once the 150 ms connect delay has
// passed since the request. The same link then runs the full Connect and Disconnect handshakes.
TEST(SimHandshake, ConnectSendsStatusOneAtOnceAndStatusZeroAfterTheDelay) {
  SimulatorOptions options;
  options.behaviour.connectDelay = milliseconds(150);
  auto sim = StartSim(options);
  ASSERT_TRUE(sim);
  SimClient client(sim->portPath());
  const auto start = Clock::now();
  EXPECT_EQ(client.Ask(cmd::kConnect, {}, 100), Bytes{1});
  EXPECT_LT(Elapsed(start), milliseconds(100));
  const auto second = client.link().AwaitReply(cmd::kConnect, 1000);
  ASSERT_TRUE(second);
  EXPECT_EQ(Bytes(second->data.begin(), second->data.end()), Bytes{0});
  EXPECT_GE(Elapsed(start), milliseconds(150));

  NullLog log;
  EXPECT_EQ(link::Connect(client.link(), log), link::HandshakeResult::kSuccess) << log.lines;
  EXPECT_EQ(link::Disconnect(client.link(), log), link::HandshakeResult::kSuccess) << log.lines;
}

// expected holds the raw bytes read until the port is quiet for 80 ms, so malformed replies are
// compared without being parsed.
struct WireCase {
  const char* name;
  Fault fault;
  Bytes expected;
};

// Each fault on a Get of the microphone gain, as the bytes that arrive.
TEST(SimFaults, EachFaultShowsOnTheWire) {
  const Bytes normal = WireOf(kGetMicGain, kMicGainReply);
  Bytes dropped = normal;
  // The frame loses the byte at index size/2; for a 9-byte frame, that is index 4.
  dropped.erase(dropped.begin() + static_cast<std::ptrdiff_t>(dropped.size() / 2));
  // With no parameter, a wrong code is the request code plus 1 and a refusal carries
  // kInjectedRefusal. A parameter replaces either one. Wrong length adds a zero data byte, and
  // overrun keeps the data but puts 6 in the length byte.
  const std::vector<WireCase> cases{
      {"no reply", {FaultKind::kNoReply}, {}},
      {"another code", {FaultKind::kWrongCode}, WireOf(kGetMicGain + 1, kMicGainReply)},
      {"a chosen code", {FaultKind::kWrongCode, 0x0303}, WireOf(0x0303, kMicGainReply)},
      {"refused", {FaultKind::kRefused}, WireOf(kGetMicGain, {kInjectedRefusal})},
      {"refused with 7", {FaultKind::kRefused, 7}, WireOf(kGetMicGain, {7})},
      {"wrong length", {FaultKind::kWrongLength}, WireOf(kGetMicGain, {0, 3, 0})},
      {"length byte overrun", {FaultKind::kLengthOverrun}, WireOf(kGetMicGain, kMicGainReply, 6)},
      {"noise", {FaultKind::kNoise}, Concat({0xFF, 0x12, 0xA5}, normal)},
      {"dropped byte", {FaultKind::kDropByte}, dropped},
  };
  auto sim = StartSim();
  ASSERT_TRUE(sim);
  SimClient client(sim->portPath());
  // One simulator serves every case. Each Add affects only the next request, which is why the Ask
  // right after it must get the normal reply.
  for (const WireCase& c : cases) {
    sim->faults().Add(kGetMicGain, c.fault);
    client.SendRequest(kGetMicGain, {});
    EXPECT_EQ(client.ReadUntilQuiet(80), c.expected) << c.name;
    // Only the next request was hit.
    EXPECT_EQ(client.Ask(kGetMicGain), kMicGainReply) << c.name;
  }
}

// The faults are applied to the gain's Set, 0x0104, and a Get of the gain shows what was stored.
TEST(SimFaults, ARefusedSetStoresNothingWhileALostReplyStillStores) {
  auto sim = StartSim();
  ASSERT_TRUE(sim);
  SimClient client(sim->portPath());
  sim->faults().Add(0x0104, {FaultKind::kRefused});
  EXPECT_EQ(client.Ask(0x0104, {5}), Bytes{kInjectedRefusal});
  EXPECT_EQ(client.Ask(kGetMicGain), kMicGainReply);
  // No reply only loses the answer; the Set still takes effect, so the gain reads 5 afterwards.
  sim->faults().Add(0x0104, {FaultKind::kNoReply});
  EXPECT_FALSE(client.Ask(0x0104, {5}, 100));
  EXPECT_EQ(client.Ask(kGetMicGain), (Bytes{0, 5}));
  // A forgetful device acknowledges as usual and keeps the old value.
  sim->faults().Add(0x0104, {FaultKind::kForget});
  EXPECT_EQ(client.Ask(0x0104, {1}), Bytes{0});
  EXPECT_EQ(client.Ask(kGetMicGain), (Bytes{0, 5}));
}

TEST(SimFaults, GapsBetweenBytesAndLateRepliesKeepTheirTime) {
  auto sim = StartSim();
  ASSERT_TRUE(sim);
  SimClient client(sim->portPath());
  const std::size_t frameBytes = WireOf(kGetMicGain, kMicGainReply).size();

  // Each byte waits 30 ms, but the 100 ms timeout applies to each byte, not the whole reply, so
  // the Ask still succeeds. The gaps fall between bytes, so a 9-byte frame takes at least 8 × 30 =
  // 240 ms.
  sim->faults().Add(kGetMicGain, {FaultKind::kByteGap, 30});
  auto start = Clock::now();
  EXPECT_EQ(client.Ask(kGetMicGain, {}, 100), kMicGainReply) << "each byte within its timeout";
  EXPECT_GE(Elapsed(start), milliseconds(30 * (frameBytes - 1)));

  // The Ask gives up after 100 ms. The reply still comes at 250 ms and is picked up by the
  // separate AwaitReply.
  sim->faults().Add(kGetMicGain, {FaultKind::kLateReply, 250});
  start = Clock::now();
  EXPECT_FALSE(client.Ask(kGetMicGain, {}, 100)) << "the program gives up first";
  const auto late = client.link().AwaitReply(kGetMicGain, 1000);
  ASSERT_TRUE(late) << "the reply still comes";
  EXPECT_GE(Elapsed(start), milliseconds(250));
}

// The third Fault field picks the frame, and 1 is Connect's second, delayed frame. Faults for one
// code are used in the order they were added: the first Connect loses its second frame, and the
// next one gets a second frame with an extra zero byte.
TEST(SimFaults, AFaultCanHitConnectsSecondFrame) {
  SimulatorOptions options;
  options.behaviour.connectDelay = milliseconds(10);
  auto sim = StartSim(options);
  ASSERT_TRUE(sim);
  SimClient client(sim->portPath());
  sim->faults().Add(cmd::kConnect, {FaultKind::kNoReply, 0, 1});
  sim->faults().Add(cmd::kConnect, {FaultKind::kWrongLength, 0, 1});
  EXPECT_EQ(client.Ask(cmd::kConnect), Bytes{1});
  EXPECT_FALSE(client.link().AwaitReply(cmd::kConnect, 100)) << "the second frame is lost";
  EXPECT_EQ(client.Ask(cmd::kConnect), Bytes{1});
  const auto second = client.link().AwaitReply(cmd::kConnect, 500);
  ASSERT_TRUE(second);
  EXPECT_EQ(Bytes(second->data.begin(), second->data.end()), (Bytes{0, 0}));
  // Silence from the first frame on is silence: no second frame either.
  sim->faults().Add(cmd::kConnect, {FaultKind::kNoReply});
  EXPECT_FALSE(client.Ask(cmd::kConnect, {}, 100));
  EXPECT_FALSE(client.link().AwaitReply(cmd::kConnect, 200)) << "nor the second";
  // A refusal is the whole answer: one status frame, no second one.
  sim->faults().Add(cmd::kConnect, {FaultKind::kRefused});
  EXPECT_EQ(client.Ask(cmd::kConnect), Bytes{kInjectedRefusal});
  EXPECT_FALSE(client.link().AwaitReply(cmd::kConnect, 100));
}

// With a registered port, one entry appears in the ports folder. Unplug cuts the reply after its
// first half and closes the port, and the reader sees kPortGone.
TEST(SimFaults, UnplugClosesThePortMidFrameAndEndsTheDevice) {
  TempFolder dir;
  SimulatorOptions options;
  options.registerPort = true;
  options.portsFolder = dir.root();
  auto sim = StartSim(options);
  ASSERT_TRUE(sim);
  SimClient client(sim->portPath());
  ASSERT_EQ(ports::ListVirtualPorts(dir.root()).size(), 1u);

  sim->faults().Add(kGetMicGain, {FaultKind::kUnplug});
  client.SendRequest(kGetMicGain, {});
  bool failed = false;
  const Bytes got = client.ReadUntilQuiet(1000, &failed);
  const Bytes whole = WireOf(kGetMicGain, kMicGainReply);
  EXPECT_TRUE(failed) << "the port side sees the device gone";
  EXPECT_EQ(got,
            Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)));

  // doneFd becomes readable once the device has ended; the test then expects kUnplugged as the
  // reason and expects the port entry to be gone.
  pollfd done{sim->doneFd(), POLLIN, 0};
  ASSERT_EQ(::poll(&done, 1, 1000), 1);
  EXPECT_EQ(sim->end(), DeviceEnd::kUnplugged);
  EXPECT_TRUE(ports::ListVirtualPorts(dir.root()).empty());
}

TEST(SimFaults, FaultsForAnyCodeAndForeverStayUntilCleared) {
  auto sim = StartSim();
  ASSERT_TRUE(sim);
  SimClient client(sim->portPath());
  // With AddForAny and kForever, the fault stays in use rather than being consumed, so all three
  // different codes are refused until Clear.
  sim->faults().AddForAny({FaultKind::kRefused}, FaultPlan::kForever);
  for (CommandCode code : {0x0105, 0x0303, 0x0009}) {
    EXPECT_EQ(client.Ask(code), Bytes{kInjectedRefusal});
  }
  sim->faults().Clear();
  EXPECT_EQ(client.Ask(kGetMicGain), kMicGainReply);
}

TEST(SimFaults, RandomFaultsReplayFromTheirSeed) {
  // Each draw records 200 fault kinds from a seeded plan, with -1 where there is no fault. The
  // same seed must give the same list, and a different seed a different list.
  const auto draw = [](std::uint32_t seed) {
    FaultPlan plan;
    plan.SetRandom(seed, 30);
    std::vector<int> kinds;
    for (int i = 0; i < 200; ++i) {
      const auto fault = plan.Take(static_cast<CommandCode>(i));
      kinds.push_back(fault ? static_cast<int>(fault->kind) : -1);
    }
    return kinds;
  };
  const auto first = draw(7);
  EXPECT_EQ(first, draw(7));
  EXPECT_NE(first, draw(8));
  // The number of hits must lie strictly between 30 and 100 of the 200, and no drawn fault may be
  // an unplug.
  const auto hits = 200 - std::count(first.begin(), first.end(), -1);
  EXPECT_GT(hits, 30);
  EXPECT_LT(hits, 100);
  EXPECT_EQ(std::count(first.begin(), first.end(), static_cast<int>(FaultKind::kUnplug)), 0)
      << "an unplug would end a soak run";
}

TEST(SimFaults, CommandLineFaultOptions) {
  FaultPlan plan;
  // The format is CODE:KIND[:PARAM[:FRAME]]. "any" matches every code, so "any:gap:5:1" applies to
  // 0x0105 with frame 1.
  for (const char* text : {"0x0303:late:700", "any:gap:5:1"}) {
    const auto added = AddFaultOption(plan, text);
    EXPECT_TRUE(added) << added.error();
  }
  const auto late = plan.Take(0x0303);
  ASSERT_TRUE(late);
  EXPECT_EQ(late->kind, FaultKind::kLateReply);
  EXPECT_EQ(late->param, 700u);
  EXPECT_TRUE(plan.Take(0x0303)) << "command-line faults stay";
  const auto any = plan.Take(0x0105);
  ASSERT_TRUE(any);
  EXPECT_EQ(any->kind, FaultKind::kByteGap);
  EXPECT_EQ(any->frame, 1);
  // A parameter means what it says: hex codes as elsewhere, 0 is 0.
  for (const auto& [text, param] : {std::pair{"0x0304:wrongcode:0x0305", 0x0305u},
                                    {"0x0305:late:0", 0u},
                                    {"0x0306:noise:64", 64u}}) {
    FaultPlan one;
    const auto added = AddFaultOption(one, text);
    ASSERT_TRUE(added) << text << ": " << added.error();
    // With base 16, stoul reads the leading "0x0304" and stops at the colon, so it yields the
    // fault's code.
    const auto fault = one.Take(static_cast<CommandCode>(std::stoul(text, nullptr, 16)));
    ASSERT_TRUE(fault) << text;
    EXPECT_EQ(fault->param, param) << text;
  }
  // Each bad text is refused with the same message: a missing kind, an unknown kind, a code above
  // 16 bits, a non-hex code, a non-numeric parameter, an extra field, and parameters past their
  // limits. For example, noise allows 64 but not 65.
  for (const char* bad : {"0x0303", "0x0303:melt", "0x10000:noreply", "zz:noreply",
                          "0x0303:late:soon", "any:gap:5:1:2", "any:status:0", "any:noise:65",
                          "any:overrun:256", "any:wrongcode:0x10000"}) {
    const auto added = AddFaultOption(plan, bad);
    ASSERT_FALSE(added) << bad;
    EXPECT_EQ(added.error(),
              "bad fault \"" + std::string(bad) + "\" (want CODE:KIND[:PARAM[:FRAME]])");
  }
}

// At 1200 baud, each byte takes 10 bit times, or 8.33 ms. For a 14-byte frame, 140000 / 1200 = 116
// with integer division, minus 9 ms of slack gives at least 107 ms.
TEST(SimPacing, EveryByteTakesTenBitTimes) {
  SimulatorOptions options;
  options.baud = 1200;  // 8.3 ms a byte
  auto sim = StartSim(options);
  ASSERT_TRUE(sim);
  SimClient client(sim->portPath());
  const Bytes reply = Concat({0}, Text("internet"));
  const auto bytes = WireOf(0x0303, reply).size();
  const auto start = Clock::now();
  EXPECT_EQ(client.Ask(0x0303, {}, 500), reply);
  EXPECT_GE(Elapsed(start), milliseconds(bytes * 10 * 1000 / 1200 - 9));
}

// The device answers a long request only once all of it has come in: the
// answer costs the wire time of both frames, not of the reply alone.
TEST(SimPacing, ARequestTakesItsWireTimeBeforeTheAnswer) {
  SimulatorOptions options;
  options.baud = 2400;  // 4.2 ms a byte
  auto sim = StartSim(options);
  ASSERT_TRUE(sim);
  SimClient client(sim->portPath());
  const Bytes broker(63, 'b');
  const auto request = link::EncodeRequest(0x0209, broker);
  ASSERT_TRUE(request);
  // bytes counts both frames. For 80 bytes at 2400 baud, 800000 / 2400 = 333, minus 5 ms of slack
  // gives at least 328 ms; the 1000 ms timeout leaves room for this.
  const auto bytes = request->size + WireOf(0x0209, {0}).size();
  const auto start = Clock::now();
  EXPECT_EQ(client.Ask(0x0209, broker, 1000), Bytes{0});
  EXPECT_GE(Elapsed(start), milliseconds(bytes * 10 * 1000 / 2400 - 5));
}

TEST(SimTrace, RequestsRepliesAndFaultsAreTracedInHex) {
  std::vector<std::string> lines;
  // The callback can run off the test thread, so appends are serialised. Stop comes before the
  // comparison so that no line arrives during it.
  std::mutex mutex;
  SimulatorOptions options;
  options.trace = [&](std::string_view line) {
    std::lock_guard lock(mutex);
    lines.emplace_back(line);
  };
  auto sim = StartSim(options);
  ASSERT_TRUE(sim);
  SimClient client(sim->portPath());
  sim->faults().Add(0x0009, {FaultKind::kNoReply});
  EXPECT_EQ(client.Ask(kGetMicGain), kMicGainReply);
  EXPECT_FALSE(client.Ask(0x0009, {}, 50));
  sim->Stop();
  // "->" marks a request and "<-" a reply. A suppressed reply shows up as a fault line naming the
  // kind and the code in hex.
  EXPECT_EQ(lines, (std::vector<std::string>{"-> 01 05 00 00", "<- 00 04 06 01 05 02 02 02 03",
                                             "-> 00 09 00 00", "   fault noreply on 0009"}));
}

TEST(SimBadInput, GarbageNeverCrashesTheDeviceNorTouchesItsSettings) {
  SimulatorOptions options;
  // A Connect decoded from the noise must not leave a frame for later.
  options.behaviour.connectDelay = milliseconds(0);
  auto sim = StartSim(options);
  ASSERT_TRUE(sim);
  const auto before = StateToJson(sim->State());
  SimClient client(sim->portPath());
  // Length byte 0, length byte 200, a frame with no header, and a Set whose
  // length byte claims more than the frame carries.
  client.SendRaw({0x00, 0x01, 0x01, 0x01, 0x01});
  client.SendRaw({0x00, 0x02, 0xC8, 0x03, 0x02, 0x01, 0x41});
  client.SendRaw({0x00, 0x04, 0x02, 0x03, 0x02});
  const auto overclaim = link::EncodeMessage(Bytes{0x03, 0x02, 0x00, 0x05, 'x'});
  ASSERT_TRUE(overclaim);
  client.SendRaw(Bytes(overclaim->view().begin(), overclaim->view().end()));
  // Only the Set whose length byte claims too much gets an answer: kWrongLength on 0x0302. The
  // three broken frames get nothing.
  EXPECT_EQ(client.ReadUntilQuiet(80), WireOf(0x0302, {kWrongLength}));

  // The fixed seed makes the same 4000 bytes every run; they are sent in eight writes of 500 bytes
  // each.
  std::mt19937 random(42);
  Bytes noise(4000);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  for (std::size_t at = 0; at < noise.size(); at += 500) {
    client.SendRaw(Bytes(noise.begin() + static_cast<std::ptrdiff_t>(at),
                         noise.begin() + static_cast<std::ptrdiff_t>(at + 500)));
  }
  // Replies provoked by the noise are drained here, so the Ask that follows reads only its own
  // answer.
  client.ReadUntilQuiet(80);
  EXPECT_EQ(client.Ask(kGetMicGain), kMicGainReply) << "still answering";
  // The settings, compared as JSON, must be exactly as they were before any garbage arrived.
  EXPECT_EQ(StateToJson(sim->State()), before);
}

}  // namespace
}  // namespace tarvo::sim::testing
