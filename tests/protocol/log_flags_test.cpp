// The diagnostic log flag word and its 25 checkboxes.
#include <set>

#include "operation_table.h"
#include "protocol/log_flags.h"

namespace tarvo::protocol::testing {
namespace {

using LogFlagsTest = OperationTableTest;

// These are the raw ids of the four boxes the cases single out; each falls within the 2006 to 2026
// run checked below.
constexpr ControlId kGsmLl = 2006;
constexpr ControlId kWifiLl = 2010;
constexpr ControlId kLora = 2023;
constexpr ControlId kSaveInFile = 2026;

// The 21 boxes from 2006 to 2026 and the 4 from 2029 to 2032 make 25, matching bits 0 to 23 plus
// bit 31; ids 2027 and 2028 are not log boxes.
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
  // One state per flag bit in LogFlagBits order, so the result covers every box exactly once.
  std::vector<ControlState> states;
  for (const auto& flag : LogFlagBits()) states.push_back({flag.box, ticked(flag.box)});
  return states;
}

TEST_F(LogFlagsTest, LogFlags) {
  const auto all = Boxes([](ControlId) { return true; });
  // A mix of ticked and unticked boxes, used to show that a failed read leaves the form as it was.
  const auto kept = std::vector<ControlState>{{kGsmLl, true}, {kSaveInFile, true}, {kLora, false}};
  // The word travels most significant byte first: save in file is bit 31 (0x80 in the first byte),
  // LORA is bit 23, WiFi_LL bit 14 and GSM_LL bit 0, and every box together gives 0x80FFFFFF. A
  // Get reply is a status byte followed by those four bytes. So 0x80004001 ticks only save in
  // file, WiFi_LL and GSM_LL, and 0x7FFFFFFF clears only save in file because bits 24 to 30 match
  // no box. A Set expects a one-byte status, and a reply under another command code is logged as a
  // sending error.
  RunCases({
      {.name = "save in file",
       .operation = "SetLogFlags",
       .before = {{kSaveInFile, true}},
       .request = {{0x0006, {0x80, 0x00, 0x00, 0x00}}},
       .replies = {{0x00}},
       .log = "Setting log flags...   success.\r\n"},
      {.name = "GSM_LL",
       .operation = "SetLogFlags",
       .before = {{kGsmLl, true}},
       .request = {{0x0006, {0x00, 0x00, 0x00, 0x01}}},
       .replies = {{0x00}},
       .log = "Setting log flags...   success.\r\n"},
      {.name = "WiFi_LL",
       .operation = "SetLogFlags",
       .before = {{kWifiLl, true}},
       .request = {{0x0006, {0x00, 0x00, 0x40, 0x00}}},
       .replies = {{0x00}},
       .log = "Setting log flags...   success.\r\n"},
      {.name = "LORA",
       .operation = "SetLogFlags",
       .before = {{kLora, true}},
       .request = {{0x0006, {0x00, 0x80, 0x00, 0x00}}},
       .replies = {{0x00}},
       .log = "Setting log flags...   success.\r\n"},
      {.name = "every box",
       .operation = "SetLogFlags",
       .before = all,
       .request = {{0x0006, {0x80, 0xFF, 0xFF, 0xFF}}},
       .replies = {{0x00}},
       .log = "Setting log flags...   success.\r\n"},
      {.name = "two-byte reply",
       .operation = "SetLogFlags",
       .request = {{0x0006, {0x00, 0x00, 0x00, 0x00}}},
       .replies = {{0x00, 0x00}},
       .log = "Setting log flags...   error (ack format).\r\n"},

      {.name = "bits 24 to 30 have no box",
       .operation = "GetLogFlags",
       .before = {{kSaveInFile, true}},
       .request = {{0x0007, {}}},
       .replies = {{0x00, 0x7F, 0xFF, 0xFF, 0xFF}},
       .log = "Getting log flags...   success.\r\n",
       .after = Boxes([](ControlId box) { return box != kSaveInFile; })},
      {.name = "a word replaces every box",
       .operation = "GetLogFlags",
       .before = all,
       .request = {{0x0007, {}}},
       .replies = {{0x00, 0x80, 0x00, 0x40, 0x01}},
       .log = "Getting log flags...   success.\r\n",
       .after = Boxes(
           [](ControlId box) { return box == kSaveInFile || box == kWifiLl || box == kGsmLl; })},
      // A failed read keeps the boxes as they were.
      {.name = "status alone",
       .operation = "GetLogFlags",
       .before = kept,
       .request = {{0x0007, {}}},
       .replies = {{0x00}},
       .log = "Getting log flags...   ack error.\r\n",
       .after = kept},
      {.name = "four bytes",
       .operation = "GetLogFlags",
       .before = kept,
       .request = {{0x0007, {}}},
       .replies = {{0x00, 0x00, 0x00, 0x00}},
       .log = "Getting log flags...   error (data format).\r\n",
       .after = kept},
      {.name = "refused",
       .operation = "GetLogFlags",
       .before = kept,
       .request = {{0x0007, {}}},
       .replies = {{0x01, 0x00, 0x00, 0x00, 0x00}},
       .log = "Getting log flags...   ack error.\r\n",
       .after = kept},
      {.name = "another code",
       .operation = "GetLogFlags",
       .before = kept,
       .request = {{0x0007, {}}},
       .replies = {{0x00, 0x00, 0x00, 0x00, 0x00}},
       .log = "Getting log flags...   cmd sending error.\r\n",
       .after = kept,
       .replyCode = 0x0006},
  });
}

}  // namespace
}  // namespace tarvo::protocol::testing
