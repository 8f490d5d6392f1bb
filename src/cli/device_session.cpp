#include "cli/device_session.h"

#include <ostream>

#include "link/handshake.h"
#include "ports/open_port.h"
#include "sys/shown_text.h"

namespace tarvo::cli {

DeviceSession::DeviceSession(std::ostream& err, const SessionOptions& options, std::size_t steps)
    : err_(err),
      options_(options),
      interrupts_(channel_),
      link_(channel_, options.timing.link),
      progress_(err, options.progressBar, steps) {}

bool DeviceSession::Open(const std::string& port) {
  // The profile commands' log is the device's exchange alone: no open line.
  auto opened = ports::OpenPort(channel_, port, nullptr);
  if (opened) return true;
  Say("cannot open port " + port + ": " + opened.error().reason);
  return false;
}

bool DeviceSession::Connect() {
  progress_.Begin("Connect");
  const bool connected = link::Connect(link_, *this) == link::HandshakeResult::kSuccess;
  progress_.End();
  return connected;
}

protocol::Outcome DeviceSession::Run(const protocol::OperationCall& call,
                                     protocol::MemoryForm& form,
                                     protocol::AuxDeviceCache& auxDevices) {
  form.OnLog([this](std::string_view text) { progress_.Log(text); });
  protocol::OperationContext ctx{.link = link_,
                                 .form = form,
                                 .auxDevices = auxDevices,
                                 .replyTimeoutMs = options_.timing.replyTimeoutMs};
  progress_.Begin(call.entry->name);
  const protocol::Outcome outcome = call.entry->run(ctx, call.index);
  progress_.End();
  form.OnLog(nullptr);
  return outcome;
}

void DeviceSession::Disconnect() {
  if (interrupted() == 0) {
    progress_.Begin("Disconnect");
    (void)link::Disconnect(link_, *this);
    progress_.End();
  }
  Close();
}

void DeviceSession::Close() {
  // Given up properly (DTR, exclusive hold) whatever the device said.
  (void)channel_.ClosePort();
  progress_.Clear();
}

void DeviceSession::Say(std::string_view line) {
  progress_.Clear();
  // Lines repeat keys, values and paths from outside: nothing in them may
  // act on the terminal.
  err_ << "tarvoconfig-cli: " << sys::ShownText(line) << "\n";
  err_.flush();
}

}  // namespace tarvo::cli
