// The diagnostic log flag word and its 25 checkboxes.
#include <set>

#include "operation_table.h"
#include "protocol/log_flags.h"

namespace tarvo::protocol::testing {
namespace {

using Fixture = OperationTableTest;

constexpr ControlId kGsmLl = 2006;
constexpr ControlId kWifiLl = 2010;
constexpr ControlId kLora = 2023;
constexpr ControlId kSaveInFile = 2026;

TEST(LogFlagBits, EachBoxHasItsOwnBitAndBits24To30NoBox) {
  std::set<int> bits;
  std::set<ControlId> boxes;
  for (const auto& flag : LogFlagBits()) {
    EXPECT_TRUE(bits.insert(flag.bit).second) << "bit " << flag.bit;
    EXPECT_TRUE(boxes.insert(flag.box).second) << "box " << flag.box;
    EXPECT_TRUE(flag.bit <= 23 || flag.bit == 31) << "bit " << flag.bit;
  }
  std::set<ControlId> expected;
  for (ControlId box = 2006; box <= 2026; ++box) expected.insert(box);
  for (ControlId box = 2029; box <= 2032; ++box) expected.insert(box);
  EXPECT_EQ(boxes, expected);
}

// Every box, ticked where `ticked` says.
std::vector<ControlState> Boxes(bool (*ticked)(ControlId)) {
  std::vector<ControlState> states;
  for (const auto& flag : LogFlagBits()) states.push_back({flag.box, ticked(flag.box)});
  return states;
}

TEST_F(Fixture, LogFlags) {
  const auto all = Boxes([](ControlId) { return true; });
  const auto kept = std::vector<ControlState>{{kGsmLl, true}, {kSaveInFile, true}, {kLora, false}};
  RunCases({
      {"save in file",
       "SetLogFlags",
       0,
       {{kSaveInFile, true}},
       {{0x0006, {0x80, 0x00, 0x00, 0x00}}},
       {{0x00}},
       "Setting log flags...   success.\r\n",
       {}},
      {"GSM_LL",
       "SetLogFlags",
       0,
       {{kGsmLl, true}},
       {{0x0006, {0x00, 0x00, 0x00, 0x01}}},
       {{0x00}},
       "Setting log flags...   success.\r\n",
       {}},
      {"WiFi_LL",
       "SetLogFlags",
       0,
       {{kWifiLl, true}},
       {{0x0006, {0x00, 0x00, 0x40, 0x00}}},
       {{0x00}},
       "Setting log flags...   success.\r\n",
       {}},
      {"LORA",
       "SetLogFlags",
       0,
       {{kLora, true}},
       {{0x0006, {0x00, 0x80, 0x00, 0x00}}},
       {{0x00}},
       "Setting log flags...   success.\r\n",
       {}},
      {"every box",
       "SetLogFlags",
       0,
       all,
       {{0x0006, {0x80, 0xFF, 0xFF, 0xFF}}},
       {{0x00}},
       "Setting log flags...   success.\r\n",
       {}},
      {"two-byte reply",
       "SetLogFlags",
       0,
       {},
       {{0x0006, {0x00, 0x00, 0x00, 0x00}}},
       {{0x00, 0x00}},
       "Setting log flags...   error (ack format).\r\n",
       {}},

      {"bits 24 to 30 have no box",
       "GetLogFlags",
       0,
       {{kSaveInFile, true}},
       {{0x0007, {}}},
       {{0x00, 0x7F, 0xFF, 0xFF, 0xFF}},
       "Getting log flags...   success.\r\n",
       Boxes([](ControlId box) { return box != kSaveInFile; })},
      {"a word replaces every box",
       "GetLogFlags",
       0,
       all,
       {{0x0007, {}}},
       {{0x00, 0x80, 0x00, 0x40, 0x01}},
       "Getting log flags...   success.\r\n",
       Boxes([](ControlId box) { return box == kSaveInFile || box == kWifiLl || box == kGsmLl; })},
      // A failed read keeps the boxes as they were.
      {"status alone",
       "GetLogFlags",
       0,
       kept,
       {{0x0007, {}}},
       {{0x00}},
       "Getting log flags...   ack error.\r\n",
       kept},
      {"four bytes",
       "GetLogFlags",
       0,
       kept,
       {{0x0007, {}}},
       {{0x00, 0x00, 0x00, 0x00}},
       "Getting log flags...   error (data format).\r\n",
       kept},
      {"refused",
       "GetLogFlags",
       0,
       kept,
       {{0x0007, {}}},
       {{0x01, 0x00, 0x00, 0x00, 0x00}},
       "Getting log flags...   ack error.\r\n",
       kept},
      {"another code",
       "GetLogFlags",
       0,
       kept,
       {{0x0007, {}}},
       {{0x00, 0x00, 0x00, 0x00, 0x00}},
       "Getting log flags...   cmd sending error.\r\n",
       kept,
       0x0006},
  });
}

}  // namespace
}  // namespace tarvo::protocol::testing
