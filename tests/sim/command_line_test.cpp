// The simulator's command line: each option in its forms, and each mistake
// named in the words the program has always used.
#include "sim/command_line.h"
#include "sim/state_json.h"

#include <gtest/gtest.h>

namespace tarvo::sim {
namespace {

// Checks the simulator's command-line parser, both for the options it produces and for the exact
// error texts it gives. Parse folds the result of ParseCommandLine into Parsed: ok tells which
// side holds meaning, line is filled on success and error on failure. ReadsEveryOption also
// applies the parsed adjustState to a default DeviceState and takes faults from the parsed
// FaultPlan to see their effect. NamesEachMistake compares every failing argument list against its
// message word for word.
struct Parsed {
  bool ok = false;
  CommandLine line;
  std::string error;
};

// On failure, line stays default-constructed; on success, error stays empty.
Parsed Parse(std::vector<std::string_view> args) {
  Parsed p;
  auto parsed = ParseCommandLine(args);
  p.ok = parsed.has_value();
  if (p.ok) {
    p.line = std::move(*parsed);
  } else {
    p.error = parsed.error();
  }
  return p;
}

TEST(SimCommandLine, ReadsEveryOption) {
  // Both the "--state=value" form and the form with the value as a separate argument are used
  // here.
  const Parsed p = Parse({"--state=dev.json",
                          "--connect-delay",
                          "5",
                          "--baud",
                          "300",
                          "--aux",
                          "0:A1B2C3D4E5F6:15",
                          "--fault",
                          "0x0303:status:3",
                          "--fault",
                          "any:gap:7",
                          "--no-register",
                          "--trace",
                          "--seed",
                          "9",
                          "--random-faults",
                          "0",
                          "--fault-kinds",
                          "noreply",
                          "--imei",
                          "356938035640001",
                          "--device-id",
                          "TV0000001",
                          "--firmware",
                          "4.1.0",
                          "--imsi",
                          "250010000000001"});
  ASSERT_TRUE(p.ok) << p.error;
  const SimulatorOptions& o = p.line.options;
  EXPECT_FALSE(p.line.help);
  EXPECT_EQ(o.statePath, "dev.json");
  EXPECT_EQ(o.behaviour.connectDelay, std::chrono::milliseconds(5));
  EXPECT_EQ(o.baud, 300u);
  EXPECT_FALSE(o.registerPort);
  EXPECT_TRUE(o.trace);
  // The aux, IMEI, IMSI, device-ID and firmware options only show up through the adjustState
  // callback, so it is applied to a default state to read them back.
  ASSERT_TRUE(o.adjustState);
  DeviceState state = DefaultDeviceState();
  o.adjustState(state);
  ASSERT_EQ(state.auxDevices.size(), 1u);
  EXPECT_EQ(state.auxDevices[0].value, 15);
  // Yields "(none)" for an absent key, so a missing value fails the comparison with a readable
  // text.
  const auto text = [&](std::string_view key) {
    const Bytes* value = state.Value(key);
    return value ? std::string(value->begin(), value->end()) : std::string("(none)");
  };
  EXPECT_EQ(text("imei"), "356938035640001");
  EXPECT_EQ(text("imsi"), "250010000000001");
  EXPECT_EQ(text("deviceId"), "TV0000001");
  EXPECT_EQ(state.versions[0], "4.1.0");
  // Both faults are in the plan, in order of the command line.
  FaultPlan faults = o.faults;
  const auto first = faults.Take(0x0303);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->kind, FaultKind::kRefused);
  EXPECT_EQ(first->param, std::optional<std::uint32_t>(3));
  // No option names 0x0101, so only the "any:gap:7" entry can match it.
  const auto second = faults.Take(0x0101);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->kind, FaultKind::kByteGap);

  // An empty argument list parses, and leaves port registration on and tracing off.
  const Parsed defaults = Parse({});
  ASSERT_TRUE(defaults.ok);
  EXPECT_TRUE(defaults.line.options.registerPort);
  EXPECT_FALSE(defaults.line.options.trace);
  EXPECT_TRUE(Parse({"-h"}).line.help);
  // When an option is repeated, the last value counts: 1 and then 2 give 2.
  EXPECT_EQ(Parse({"--baud", "1", "--baud", "2"}).line.options.baud, 2u) << "the last one counts";
}

TEST(SimCommandLine, NamesEachMistake) {
  // An IMEI of 200 digits is refused, and the error quotes the value back in full.
  static const std::string kTooLong(200, '7');
  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  };
  // "--help" does not stop the parse, since a later bad option still fails it. An option is never
  // taken as the value of the option before it. "--state=" with nothing after the sign is a bad
  // value rather than a missing one.
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"stray"}, "unknown option stray"},
      {{"--help", "--bogus"}, "unknown option --bogus"},
      {{"--baud"}, "--baud needs a value"},
      {{"--state", "--trace"}, "--state needs a value"},
      {{"--fault", "any:noreply", "--fault"}, "--fault needs a value"},
      {{"--state="}, "bad value for --state: \"\""},
      {{"--baud", "fast"}, "bad value for --baud: \"fast\""},
      {{"--baud", "0"}, "bad value for --baud: \"0\""},
      {{"--connect-delay", "-5"}, "bad value for --connect-delay: \"-5\""},
      {{"--aux", "9:zz:1"}, "bad value for --aux: \"9:zz:1\""},
      {{"--random-faults", "101"}, "bad value for --random-faults: \"101\""},
      {{"--fault-kinds", "noreply,zzz"}, "bad value for --fault-kinds: \"noreply,zzz\""},
      {{"--seed", "x"}, "bad value for --seed: \"x\""},
      {{"--imei", std::string_view(kTooLong)},
       "bad value for --imei: \"" + std::string(kTooLong) + "\""},
      {{"--firmware", "4.3\x01"}, "bad value for --firmware: \"4.3\x01\""},
      {{"--fault", "0x0303:bogus"}, "bad fault \"0x0303:bogus\" (want CODE:KIND[:PARAM[:FRAME]])"},
      // Two mistakes: the options are read in the order of the help text.
      {{"--seed", "--baud", "fast"}, "bad value for --baud: \"fast\""},
      {{"--seed", "x", "--baud"}, "--baud needs a value"},
  };
  // The printed argument list marks which case failed.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Parsed p = Parse(c.args);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.error, c.error);
  }
}

}  // namespace
}  // namespace tarvo::sim
