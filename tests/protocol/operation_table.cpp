/*
 * Runs table rows against the scripted peer on the port opened in SetUp. RunCase resets the form,
 * applies the row's before states and finds the operation by name. When a request is expected, it
 * gives the peer a script before the operation runs and joins the peer afterwards. The script
 * reads one request, then sends the row's replies under the request's code (or replyCode), then
 * the raw messages. The case then compares the captured request with the header and data built
 * from the row, and checks the log, the after controls and the form's misuse list.
 */
#include "operation_table.h"

#include "protocol/operation_registry.h"

namespace tarvo::protocol::testing {

using tarvo::testing::PeerIO;

// The variant's alternative chooses the call: a string sets an edit's text, a bool sets a checkbox
// and an int selects a list row.
void SetControl(Form& form, const ControlState& state) {
  if (const auto* text = std::get_if<std::string>(&state.value)) {
    form.SetText(state.id, *text);
  } else if (const auto* checked = std::get_if<bool>(&state.value)) {
    form.SetChecked(state.id, *checked);
  } else {
    // A failing ASSERT_TRUE here returns only from SetControl, so the case goes on with the list
    // unselected.
    ASSERT_TRUE(form.Select(state.id, std::get<int>(state.value))) << "control " << state.id;
  }
}

void ExpectControl(const Form& form, const ControlState& state) {
  if (const auto* text = std::get_if<std::string>(&state.value)) {
    EXPECT_EQ(form.Text(state.id), *text) << "edit " << state.id;
  } else if (const auto* checked = std::get_if<bool>(&state.value)) {
    EXPECT_EQ(form.IsChecked(state.id), *checked) << "checkbox " << state.id;
  } else {
    EXPECT_EQ(form.Selection(state.id), std::get<int>(state.value)) << "list " << state.id;
  }
}

void OperationTableTest::SetUp() {
  ASSERT_TRUE(channel.OpenPort(peer.portPath()));
}

void OperationTableTest::RunCases(const std::vector<OperationCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation + ": " + c.name);
    RunCase(c);
  }
}

void OperationTableTest::RunCase(const OperationCase& c) {
  // A fresh form keeps controls, log and misuses from leaking between rows.
  form = MemoryForm();
  for (const auto& state : c.before) SetControl(form, state);
  const OperationEntry* op = FindOperation(c.operation);
  ASSERT_NE(op, nullptr) << "no operation " << c.operation;

  std::optional<Bytes> sent;
  if (c.request) {
    peer.Run([&](PeerIO& io) {
      sent = io.ReadRequest();
      // A missing request, or one shorter than the two code bytes, gets no reply at all.
      if (!sent || sent->size() < 2) return;
      const std::uint16_t code =
          c.replyCode.value_or(static_cast<std::uint16_t>(((*sent)[0] << 8) | (*sent)[1]));
      for (const Bytes& reply : c.replies) io.SendReply(code, reply);
      for (const Bytes& message : c.rawMessages) {
        const auto frame = link::EncodeMessage(message);
        // A message that EncodeMessage cannot frame is skipped without sending anything.
        if (frame) io.Send(frame->view());
      }
    });
  }
  op->run(ctx, c.index);
  // Joining before the checks makes sure the peer has finished writing `sent`.
  peer.Join();

  if (c.request) {
    // Expected wire form: code high byte, code low byte, 0x00, data length, then the data. For
    // example, 0x0C00 with {0x01} gives 0C 00 00 01 01.
    Bytes expected{static_cast<std::uint8_t>(c.request->first >> 8),
                   static_cast<std::uint8_t>(c.request->first & 0xFF), 0x00,
                   static_cast<std::uint8_t>(c.request->second.size())};
    expected.insert(expected.end(), c.request->second.begin(), c.request->second.end());
    EXPECT_EQ(sent, expected) << "request on the wire";
  } else {
    EXPECT_TRUE(peer.Unread().empty()) << "nothing may be sent";
  }
  EXPECT_EQ(form.log(), c.log);
  for (const auto& state : c.after) ExpectControl(form, state);
  // The streamed text is built only when the check fails, so front() is reached only when the list
  // is not empty.
  EXPECT_TRUE(form.misuses().empty()) << "first: " << form.misuses().front();
}

}  // namespace tarvo::protocol::testing
