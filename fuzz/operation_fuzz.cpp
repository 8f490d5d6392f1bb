// Plays the device to the program's operations. The input picks an operation
// of the registry (a bulk sequence or a handshake half too), the controls'
// values before it, and every byte the device sends back (operation_input.h).
// The operation runs through the real DeviceLink over an in-memory channel
// (scripted_device.h). Besides what ASan and UBSan catch, every operation must:
//
//  - write its log as one progress text followed by exactly one outcome line
//    (GetBleAuxData may put its entry lines between them; GetVersions writes
//    six such pairs, one per module), and return the outcome its line names;
//  - send only its own command, at most once (six times for GetVersions);
//  - touch the device exactly when it does not stop at its input checks: a
//    Set whose input is refused sends nothing, anything else asks;
//  - name only controls the window has, with the kind they have.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "link/device_link.h"
#include "link/handshake.h"
#include "operation_input.h"
#include "protocol/memory_form.h"
#include "protocol/operation_context.h"
#include "protocol/operation_registry.h"
#include "protocol/outcome.h"
#include "protocol/versions.h"
#include "scripted_device.h"

namespace {

using tarvo::fuzz::OperationInput;
using tarvo::fuzz::ScriptedDevice;
using tarvo::protocol::Outcome;

#define FUZZ_CHECK(cond, what)                                                           \
  do {                                                                                   \
    if (!(cond)) {                                                                       \
      std::fprintf(stderr, "%s:%d: check failed: %s\n  %s\n", __FILE__, __LINE__, #cond, \
                   std::string(what).c_str());                                           \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

constexpr std::string_view kEntryLines[] = {
    "\r\n   GAS ANALYZER error (data is out of range).\r\n",
    "\r\n   TOKEN error (data is out of range).\r\n",
    "\r\n   error (data conversion).\r\n",
    "\r\n   error (set new data).\r\n",
};

bool IsOutcomeLine(std::string_view text) {
  for (int o = static_cast<int>(Outcome::kSuccess); o <= static_cast<int>(Outcome::kAckError3);
       ++o) {
    if (text == tarvo::protocol::OutcomeLine(static_cast<Outcome>(o))) return true;
  }
  return false;
}

bool IsEntryLine(std::string_view text) {
  return std::find(std::begin(kEntryLines), std::end(kEntryLines), text) != std::end(kEntryLines);
}

bool IsProgress(std::string_view text) {
  return text.size() > 6 && text.ends_with("...   ") && text.find('\n') == std::string_view::npos;
}

// Outcomes of a Set that stopped at its input checks.
bool IsInputRefusal(Outcome outcome) {
  switch (outcome) {
    case Outcome::kError:
    case Outcome::kWrongDataLength:
    case Outcome::kOutOfRange:
    case Outcome::kDataConversionError:
    case Outcome::kIncorrectType:
      return true;
    default:
      return false;
  }
}

std::string Shown(std::string_view name, const std::vector<std::string>& log) {
  std::string text(name);
  text += ":";
  for (const auto& line : log) {
    text += " [";
    for (char c : line) {
      if (c == '\r') {
        text += "\\r";
      } else if (c == '\n') {
        text += "\\n";
      } else {
        text += c;
      }
    }
    text += "]";
  }
  return text;
}

// The log of one operation: `groups` times a progress text, entry lines
// where allowed, one outcome line. Returns the last outcome line.
std::string_view CheckLog(std::string_view name, const std::vector<std::string>& log, int groups,
                          bool entriesAllowed) {
  std::size_t i = 0;
  int seen = 0;
  std::string_view last;
  while (i < log.size()) {
    FUZZ_CHECK(IsProgress(log[i]), Shown(name, log));
    ++i;
    while (entriesAllowed && i < log.size() && IsEntryLine(log[i])) ++i;
    FUZZ_CHECK(i < log.size() && IsOutcomeLine(log[i]), Shown(name, log));
    last = log[i++];
    ++seen;
  }
  FUZZ_CHECK(seen == groups, Shown(name, log));
  return last;
}

class Player {
 public:
  Player(const OperationInput& input, ScriptedDevice& device)
      : device_(device), link_(std::make_unique<tarvo::link::DeviceLink>(channel_)) {
    form_.OnLog([this](std::string_view text) { log_.emplace_back(text); });
    ApplyPresets(input);
    FillReceiveBuffer();
  }

  void RunEntry(const tarvo::protocol::OperationEntry& entry, int index) {
    const bool versions = entry.name == "GetVersions";
    const std::size_t callsBefore = device_.calls();
    const std::size_t requestsBefore = device_.requests().size();
    log_.clear();

    const Outcome outcome = entry.run(ctx_, index);

    const std::string_view last =
        CheckLog(entry.name, log_, versions ? 6 : 1, entry.name == "GetBleAuxData");
    FUZZ_CHECK(outcome != Outcome::kNone, Shown(entry.name, log_));
    if (!versions)
      FUZZ_CHECK(last == tarvo::protocol::OutcomeLine(outcome), Shown(entry.name, log_));

    const auto& requests = device_.requests();
    const std::size_t sent = requests.size() - requestsBefore;
    FUZZ_CHECK(sent <= (versions ? 6u : 1u), Shown(entry.name, log_));
    for (std::size_t r = requestsBefore; r < requests.size(); ++r) {
      FUZZ_CHECK(requests[r] == entry.code, Shown(entry.name, log_));
    }
    const bool refusedInput =
        entry.kind == tarvo::protocol::OperationKind::kWrite && IsInputRefusal(outcome);
    FUZZ_CHECK(refusedInput == (device_.calls() == callsBefore), Shown(entry.name, log_));
    FUZZ_CHECK(form_.misuses().empty(), std::string(entry.name) + ": " + form_.misuses().front());
  }

  void RunHandshake(std::string_view name) {
    log_.clear();
    if (name == "Connect") {
      (void)tarvo::link::Connect(*link_, form_);
    } else {
      (void)tarvo::link::Disconnect(*link_, form_);
    }
    const std::string_view last = CheckLog(name, log_, 1, false);
    FUZZ_CHECK(
        last == "success.\r\n" || last == "cmd sending error.\r\n" || last == "ack error.\r\n",
        Shown(name, log_));
  }

 private:
  // In a session the link's buffer always holds the reply before; here it
  // holds a full frame without a zero byte. A reply used past what its frame
  // carried then runs on to the end of the buffer instead of stopping at a
  // zero left there, and into ASan's red zone behind the link.
  void FillReceiveBuffer() {
    constexpr tarvo::link::CommandCode kFiller = 0xFFFF;
    std::vector<std::uint8_t> message{0xFF, 0xFF, 0xA5, tarvo::link::kMaxReplyData};
    message.resize(tarvo::link::kMaxMessage, 0xA5);
    const auto frame = tarvo::link::EncodeMessage(message);
    device_.Preload(frame->view());
    const auto filled = link_->AwaitReply(kFiller, 1);
    FUZZ_CHECK(filled && filled->data.size() == tarvo::link::kMaxReplyData, "filling the link");
  }

  void ApplyPresets(const OperationInput& input) {
    const auto controls = tarvo::fuzz::PlayableControls();
    for (const auto& preset : input.presets) {
      const auto& control = *controls[preset.control];
      const std::uint8_t first = preset.value.empty() ? 0 : preset.value[0];
      switch (control.kind) {
        case tarvo::protocol::ControlKind::kEdit:
          form_.SetText(control.id, std::string(preset.value.begin(), preset.value.end()));
          break;
        case tarvo::protocol::ControlKind::kCheckbox:
          form_.SetChecked(control.id, (first & 1) != 0);
          break;
        case tarvo::protocol::ControlKind::kList:
          (void)form_.Select(control.id, static_cast<int>(first) - 1);
          break;
      }
    }
  }

  ScriptedDevice& device_;
  tarvo::link::SerialChannel channel_;
  // On the heap on its own, so that a read past the link's receive buffer
  // meets ASan's red zone rather than the next member.
  std::unique_ptr<tarvo::link::DeviceLink> link_;
  tarvo::protocol::MemoryForm form_;
  tarvo::protocol::AuxDeviceCache auxDevices_;
  // Nothing here waits (the channel answers at once), but the waits are the
  // shortest there are all the same, as a test would set them.
  tarvo::protocol::OperationContext ctx_{*link_, form_, auxDevices_,
                                         [](tarvo::link::CommandCode) { return 1u; }};
  std::vector<std::string> log_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const OperationInput input = tarvo::fuzz::ParseOperationInput({data, size});
  ScriptedDevice device(input.replies, (input.flags & tarvo::fuzz::kPortGoneAtEnd) != 0);
  Player player(input, device);
  const auto& playable = tarvo::fuzz::PlayableOperations()[input.operation];
  if (playable.entry) {
    const int count = playable.entry->indexCount;
    player.RunEntry(*playable.entry, count > 0 ? input.index % count : 0);
  } else if (!playable.sequence.empty()) {
    for (const auto& call : playable.sequence) player.RunEntry(*call.entry, call.index);
  } else {
    player.RunHandshake(playable.name);
  }
  return 0;
}
