/*
 * Holds DeviceRecording's state behind a pointer and passes each event call on to
 * recording::OperationEvents, which hands each finished history event to a callback. The callback
 * creates the CommandRecorder on the first event, so no store is opened until there is something
 * to record. Finish closes any open bulk group and then has the recorder deliver, writing problems
 * to the error stream.
 */
#include "cli/device_recording.h"

#include <ostream>

#include "cli/history_recording.h"
#include "recording/operation_events.h"

namespace tarvo::cli {

struct DeviceRecording::State {
  State(const std::optional<std::string>& store, std::string port, std::ostream& errors)
      : db(store),
        err(errors),
        events("tarvoconfig-cli", std::move(port), [this](history::Event event) {
          // The recorder is created from db on first use and is then reused for every later event.
          if (!recorder) recorder.emplace(db);
          recorder->recorder().Record(std::move(event));
        }) {}

  std::optional<std::string> db;
  std::ostream& err;
  // Declared before events, so it is already empty when the callback can first run and is
  // destroyed after events.
  std::optional<CommandRecorder> recorder;  // made with the first event
  recording::OperationEvents events;
};

DeviceRecording::DeviceRecording(const std::optional<std::string>& db, std::string port,
                                 std::ostream& err)
    : state_(std::make_unique<State>(db, std::move(port), err)) {}

DeviceRecording::~DeviceRecording() {
  // Any exception from Finish is swallowed here, so none leaves the destructor.
  try {
    Finish();
  } catch (...) {
    // The command's end is never held up by its history.
  }
}

void DeviceRecording::Connected(bool succeeded) {
  state_->events.Connected(succeeded);
}

void DeviceRecording::Operation(const protocol::OperationEntry& entry, int index,
                                protocol::Outcome outcome, const protocol::Form& form) {
  state_->events.Operation(entry, index, outcome, form);
}

void DeviceRecording::BeginBulk(std::string_view command) {
  state_->events.BeginBulk(command);
}

void DeviceRecording::EndBulk() {
  state_->events.EndBulk();
}

void DeviceRecording::Reads(const protocol::Form& form, const profile::Outcomes& outcomes) {
  state_->events.Reads(form, outcomes);
}

void DeviceRecording::ProfileRead(const protocol::Form& form, const profile::Outcomes& reads) {
  state_->events.ProfileRead(form, reads);
}

void DeviceRecording::ProfileWrite(const std::vector<const profile::ProfileSetting*>& settings,
                                   const profile::Outcomes& sets, const protocol::Form& device,
                                   const profile::Outcomes& readBacks) {
  state_->events.ProfileWrite(settings, sets, device, readBacks);
}

void DeviceRecording::Finish() {
  // The open bulk group is closed first, so its event reaches the recorder before it delivers.
  state_->events.EndBulk();
  if (state_->recorder) state_->recorder->Finish(state_->err);
}

}  // namespace tarvo::cli
