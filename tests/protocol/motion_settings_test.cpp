// Immobility, shock and free fall detection.
#include <array>

#include "operation_table.h"
#include "protocol/control_ids.h"

namespace tarvo::protocol::testing {
namespace {

using MotionSettingsTest = OperationTableTest;

// A Get reply: status 0, enable, horizontal, then T1, T2, T3, T in ms.
Bytes ImmobilityReply(std::uint8_t enable, std::uint8_t horizontal,
                      std::array<std::uint32_t, 4> ms) {
  // Builds the status byte and the two flag bytes, then appends each time as four bytes, most
  // significant first, so 60000 ms becomes 00 00 EA 60.
  Bytes reply{0x00, enable, horizontal};
  for (std::uint32_t t : ms) {
    // Shifts of 24, 16, 8 and 0 take the bytes from high to low.
    for (int shift = 24; shift >= 0; shift -= 8)
      reply.push_back(static_cast<std::uint8_t>(t >> shift));
  }
  return reply;
}

// Drops the final byte so that a reply misses the expected length by exactly one.
Bytes WithoutLastByte(Bytes bytes) {
  bytes.pop_back();
  return bytes;
}

// Sets the four immobility edits by text, in T1, T2, T3, T order.
std::vector<ControlState> Times(const char* t1, const char* t2, const char* t3, const char* t) {
  return {{ctl::kImmobilityT1, std::string(t1)},
          {ctl::kImmobilityT2, std::string(t2)},
          {ctl::kImmobilityT3, std::string(t3)},
          {ctl::kImmobilityT, std::string(t)}};
}

// Takes the first list by value and appends to the copy, so shared lists such as ticked stay
// unchanged.
std::vector<ControlState> Plus(std::vector<ControlState> states,
                               const std::vector<ControlState>& more) {
  states.insert(states.end(), more.begin(), more.end());
  return states;
}

// Gets divide milliseconds down to whole seconds and drop remainders, so 7200999 ms shows 7200 and
// 600999 ms shows 600. T1 accepts up to 7200 s and T up to 600 s, so 7201 s and 601 s are
// rejected, and so is 0xFFFFFFFF ms. A disabled reply still fills the edits.
TEST_F(MotionSettingsTest, Immobility) {
  const auto ticked = std::vector<ControlState>{{ctl::kImmobilityEnable, true}};
  // Any failed Get, including a short reply or status alone, leaves this reset form, with every
  // time empty and both boxes clear, rather than keeping what was there.
  const auto reset = Plus(Times("", "", "", ""),
                          {{ctl::kImmobilityEnable, false}, {ctl::kImmobilityHorizontal, false}});
  // The filled form starts full, so that a reset after a failed Get shows in every control.
  const auto filled = Plus(Times("1", "2", "3", "4"),
                           {{ctl::kImmobilityEnable, true}, {ctl::kImmobilityHorizontal, true}});
  // A Set sends enable, horizontal and four big-endian millisecond times, so 60, 120, 0 and 600 s
  // go out as 00 00 EA 60, 00 01 D4 C0, 00 00 00 00 and 00 09 27 C0. Unticked with the edits
  // empty, it sends just 0. An empty edit gives a plain error with no request even when another
  // edit holds a bad time. A negative time, even one that 32-bit arithmetic would wrap into range,
  // is out of range, also with no request.
  RunCases({
      {.name = "seconds go out as milliseconds",
       .operation = "SetImmobilitySettings",
       .before = Plus(Times("60", "120", "0", "600"),
                      {{ctl::kImmobilityEnable, true}, {ctl::kImmobilityHorizontal, true}}),
       .request = {{0x0A02,
                    {0x01, 0x01, 0x00, 0x00, 0xEA, 0x60, 0x00, 0x01, 0xD4, 0xC0, 0x00, 0x00, 0x00,
                     0x00, 0x00, 0x09, 0x27, 0xC0}}},
       .replies = {{0x00}},
       .log = "Setting immobility settings...   success.\r\n"},
      {.name = "unticked sends 0 with the edits empty",
       .operation = "SetImmobilitySettings",
       .request = {{0x0A02, {0x00}}},
       .replies = {{0x00}},
       .log = "Setting immobility settings...   success.\r\n"},
      {.name = "refused",
       .operation = "SetImmobilitySettings",
       .request = {{0x0A02, {0x00}}},
       .replies = {{0x02}},
       .log = "Setting immobility settings...   ack error.\r\n"},
      {.name = "two-byte reply",
       .operation = "SetImmobilitySettings",
       .request = {{0x0A02, {0x00}}},
       .replies = {{0x00, 0x00}},
       .log = "Setting immobility settings...   error (ack format).\r\n"},
      {.name = "T2 empty",
       .operation = "SetImmobilitySettings",
       .before = Plus(ticked, Times("1", "", "3", "4")),
       .request = std::nullopt,
       .log = "Setting immobility settings...   error.\r\n"},
      {.name = "an empty edit is reported before a bad time",
       .operation = "SetImmobilitySettings",
       .before = Plus(ticked, Times("-1", "2", "3", "")),
       .request = std::nullopt,
       .log = "Setting immobility settings...   error.\r\n"},
      {.name = "T negative",
       .operation = "SetImmobilitySettings",
       .before = Plus(ticked, Times("1", "2", "3", "-1")),
       .request = std::nullopt,
       .log = "Setting immobility settings...   error (data is out of range).\r\n"},
      // As a 32-bit number this would wrap round to 60 s.
      {.name = "T1 too negative to wrap",
       .operation = "SetImmobilitySettings",
       .before = Plus(ticked, Times("-4294967236", "2", "3", "4")),
       .request = std::nullopt,
       .log = "Setting immobility settings...   error (data is out of range).\r\n"},
      {.name = "16 characters",
       .operation = "SetImmobilitySettings",
       .before = Plus(ticked, Times("1", "-999999999999999", "3", "4")),
       .request = std::nullopt,
       .log = "Setting immobility settings...   error (data is out of range).\r\n"},

      {.name = "remainders are dropped",
       .operation = "GetImmobilitySettings",
       .request = {{0x0A03, {}}},
       .replies = {ImmobilityReply(1, 0, {7'200'999, 60'000, 0, 600'999})},
       .log = "Getting immobility settings...   success.\r\n",
       .after = Plus(Times("7200", "60", "0", "600"),
                     {{ctl::kImmobilityEnable, true}, {ctl::kImmobilityHorizontal, false}})},
      {.name = "times shown while disabled",
       .operation = "GetImmobilitySettings",
       .before = filled,
       .request = {{0x0A03, {}}},
       .replies = {ImmobilityReply(0, 1, {1000, 2000, 3000, 4000})},
       .log = "Getting immobility settings...   success.\r\n",
       .after = Plus(Times("1", "2", "3", "4"),
                     {{ctl::kImmobilityEnable, false}, {ctl::kImmobilityHorizontal, true}})},
      {.name = "T1 7201 s",
       .operation = "GetImmobilitySettings",
       .before = filled,
       .request = {{0x0A03, {}}},
       .replies = {ImmobilityReply(1, 1, {7'201'000, 0, 0, 0})},
       .log = "Getting immobility settings...   error (data is out of range).\r\n",
       .after = reset},
      {.name = "T 601 s",
       .operation = "GetImmobilitySettings",
       .before = filled,
       .request = {{0x0A03, {}}},
       .replies = {ImmobilityReply(1, 1, {0, 0, 0, 601'000})},
       .log = "Getting immobility settings...   error (data is out of range).\r\n",
       .after = reset},
      {.name = "largest 32-bit time",
       .operation = "GetImmobilitySettings",
       .before = filled,
       .request = {{0x0A03, {}}},
       .replies = {ImmobilityReply(1, 1, {0, 0, 0xFFFFFFFF, 0})},
       .log = "Getting immobility settings...   error (data is out of range).\r\n",
       .after = reset},
      {.name = "status alone",
       .operation = "GetImmobilitySettings",
       .before = filled,
       .request = {{0x0A03, {}}},
       .replies = {{0x00}},
       .log = "Getting immobility settings...   ack error.\r\n",
       .after = reset},
      {.name = "one byte short",
       .operation = "GetImmobilitySettings",
       .before = filled,
       .request = {{0x0A03, {}}},
       .replies = {WithoutLastByte(ImmobilityReply(1, 1, {0, 0, 0, 0}))},
       .log = "Getting immobility settings...   error (data format).\r\n",
       .after = reset},
  });
}

// Shock thresholds are list rows whose index equals the g value, with row 0 blank, so 15g is row
// 15 and goes out as 0x0F. A Get of 0g or 16g is out of range, clears the box and leaves no row
// selected (-1). Free fall follows the same pattern with heights in metres: 5 m is accepted and 6
// m rejected.
TEST_F(MotionSettingsTest, ShockAndFreeFall) {
  // With the box ticked, a blank row or no row fails before anything is sent; unticked, only 0
  // goes out whatever the list shows. A status-alone Get still drops the selection to -1.
  RunCases({
      {.name = "disabled, 5g",
       .operation = "GetShockSettings",
       .before = {{ctl::kShockEnable, true}},
       .request = {{0x0A05, {}}},
       .replies = {{0x00, 0x00, 0x05}},
       .log = "Getting shock settings...   success.\r\n",
       .after = {{ctl::kShockEnable, false}, {ctl::kShockThreshold, 5}}},
      {.name = "0g",
       .operation = "GetShockSettings",
       .before = {{ctl::kShockThreshold, 3}},
       .request = {{0x0A05, {}}},
       .replies = {{0x00, 0x01, 0x00}},
       .log = "Getting shock settings...   error (data is out of range).\r\n",
       .after = {{ctl::kShockEnable, false}, {ctl::kShockThreshold, -1}}},
      {.name = "16g",
       .operation = "GetShockSettings",
       .request = {{0x0A05, {}}},
       .replies = {{0x00, 0x01, 0x10}},
       .log = "Getting shock settings...   error (data is out of range).\r\n",
       .after = {{ctl::kShockEnable, false}, {ctl::kShockThreshold, -1}}},
      {.name = "status alone",
       .operation = "GetShockSettings",
       .request = {{0x0A05, {}}},
       .replies = {{0x00}},
       .log = "Getting shock settings...   ack error.\r\n",
       .after = {{ctl::kShockThreshold, -1}}},
      {.name = "ticked, 15g",
       .operation = "SetShockSettings",
       .before = {{ctl::kShockEnable, true}, {ctl::kShockThreshold, 15}},
       .request = {{0x0A04, {0x01, 0x0F}}},
       .replies = {{0x00}},
       .log = "Setting shock settings...   success.\r\n"},
      {.name = "ticked, blank row",
       .operation = "SetShockSettings",
       .before = {{ctl::kShockEnable, true}, {ctl::kShockThreshold, 0}},
       .request = std::nullopt,
       .log = "Setting shock settings...   error.\r\n"},
      {.name = "unticked sends 0 whatever the list shows",
       .operation = "SetShockSettings",
       .before = {{ctl::kShockThreshold, 7}},
       .request = {{0x0A04, {0x00}}},
       .replies = {{0x00}},
       .log = "Setting shock settings...   success.\r\n"},

      {.name = "enabled, 5 m",
       .operation = "GetFfallSettings",
       .request = {{0x0A07, {}}},
       .replies = {{0x00, 0x01, 0x05}},
       .log = "Getting ffall settings...   success.\r\n",
       .after = {{ctl::kFfallEnable, true}, {ctl::kFfallHeight, 5}}},
      {.name = "6 m",
       .operation = "GetFfallSettings",
       .request = {{0x0A07, {}}},
       .replies = {{0x00, 0x01, 0x06}},
       .log = "Getting ffall settings...   error (data is out of range).\r\n",
       .after = {{ctl::kFfallEnable, false}, {ctl::kFfallHeight, -1}}},
      {.name = "ticked, 5 m",
       .operation = "SetFfallSettings",
       .before = {{ctl::kFfallEnable, true}, {ctl::kFfallHeight, 5}},
       .request = {{0x0A06, {0x01, 0x05}}},
       .replies = {{0x00}},
       .log = "Setting ffall settings...   success.\r\n"},
      {.name = "ticked, no row",
       .operation = "SetFfallSettings",
       .before = {{ctl::kFfallEnable, true}, {ctl::kFfallHeight, -1}},
       .request = std::nullopt,
       .log = "Setting ffall settings...   error.\r\n"},
      {.name = "refused",
       .operation = "SetFfallSettings",
       .request = {{0x0A06, {0x00}}},
       .replies = {{0x01}},
       .log = "Setting ffall settings...   ack error.\r\n"},
  });
}

}  // namespace
}  // namespace tarvo::protocol::testing
