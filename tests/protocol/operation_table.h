// Table-driven operation tests over a real pseudo-terminal: each case sets up
// the form, names the operation, gives the device's reply frames, and says
// what must have gone over the wire, into the log and into the controls.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "protocol/memory_form.h"
#include "support/device_context.h"
#include "support/scripted_peer.h"

namespace tarvo::protocol::testing {

using tarvo::testing::Bytes;

// An edit's text, a checkbox's state or a list's row.
using ControlValue = std::variant<std::string, bool, int>;

struct ControlState {
  ControlId id;
  ControlValue value;
};

// Rows are written with designated initializers; a field left out keeps its
// default (index 0, no controls set or checked, no reply).
struct OperationCase {
  std::string name{};       // what the case pins
  std::string operation{};  // registry name
  int index = 0;
  std::vector<ControlState> before{};  // applied to a fresh form
  // The request expected on the wire: code and data. nullopt: nothing sent.
  std::optional<std::pair<std::uint16_t, Bytes>> request{};
  // Reply data frames the device sends after the request; none = silence.
  std::vector<Bytes> replies{};
  std::string log{};                                      // the whole log text afterwards
  std::vector<ControlState> after{};                      // controls checked afterwards
  std::optional<std::uint16_t> replyCode = std::nullopt;  // default: the request's code
  // Whole reply messages (header included) framed as they stand, after the
  // replies: for headers that contradict their frame.
  std::vector<Bytes> rawMessages = {};
};

void SetControl(Form& form, const ControlState& state);
void ExpectControl(const Form& form, const ControlState& state);

// The channel, link, form and context come from DeviceContext.
class OperationTableTest : public ::testing::Test, protected tarvo::testing::DeviceContext {
 protected:
  void SetUp() override;
  // Runs each case on a fresh form against the scripted peer.
  void RunCases(const std::vector<OperationCase>& cases);
  void RunCase(const OperationCase& c);

  tarvo::testing::ScriptedPeer peer;
};

}  // namespace tarvo::protocol::testing
