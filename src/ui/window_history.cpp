/*
 * Records device history through a Recorder held in State, together with the events of the
 * connection under way. Connected always starts a fresh OperationEvents for its port. The other
 * recording calls drop an empty port; otherwise they reuse the current events, or begin them when
 * none exist yet. Each event goes through a lambda that reads State::recorder when it fires, so
 * UseStore also redirects the connection already under way. StatusText, Deliver and Target ask
 * whichever recorder is current.
 */
#include "ui/window_history.h"

#include <QCoreApplication>
#include <optional>

#include "history/recorder.h"
#include "recording/operation_events.h"

namespace tarvo::ui {

struct WindowHistory::State {
  // The current recorder starts as the window's own.
  explicit State(history::Recorder& r) : original(r), recorder(&r) {}

  // The events of the connection under way; a new one on each Connect.
  recording::OperationEvents& Events(const std::string& port) {
    // The port counts only when no connection has begun; after that, a call with any port
    // continues the existing events.
    if (!events) Begin(port);
    return *events;
  }
  void Begin(const std::string& port) {
    // The lambda captures this and reads recorder at each event; State lives behind a unique_ptr,
    // so its address does not move.
    events.emplace("tarvoconfig", port,
                   [this](history::Event event) { recorder->Record(std::move(event)); });
  }

  // The window's recorder, or the one made when the person chose another
  // store.
  history::Recorder& original;
  // Points at original or at *chosen; never null.
  history::Recorder* recorder;
  // Owns the recorder UseStore made for another store; null while original is in use.
  std::unique_ptr<history::Recorder> chosen;
  std::optional<recording::OperationEvents> events;
};

WindowHistory::WindowHistory(history::Recorder& recorder)
    : state_(std::make_unique<State>(recorder)) {}

WindowHistory::~WindowHistory() = default;

void WindowHistory::Connected(const std::string& port, bool succeeded) {
  // emplace destroys any earlier events, so every Connect, failed or not, starts a new connection.
  state_->Begin(port);
  state_->events->Connected(succeeded);
}

void WindowHistory::Operation(const std::string& port, const protocol::OperationEntry& entry,
                              int index, protocol::Outcome outcome, const protocol::Form& form) {
  if (port.empty()) return;
  state_->Events(port).Operation(entry, index, outcome, form);
}

void WindowHistory::Pass(const std::string& port, std::string_view command,
                         std::span<const protocol::OperationCall> sequence,
                         std::span<const protocol::Outcome> outcomes, const protocol::Form& form) {
  if (port.empty()) return;
  auto& events = state_->Events(port);
  events.BeginBulk(command);
  // Bounded by both spans: with 5 calls in sequence and 3 outcomes, only the first 3 calls are
  // recorded.
  for (std::size_t i = 0; i < outcomes.size() && i < sequence.size(); ++i) {
    events.Operation(*sequence[i].entry, sequence[i].index, outcomes[i], form);
  }
  events.EndBulk();
}

void WindowHistory::SettingsWritten(const std::string& port, ChosenWrite kind,
                                    const std::vector<const profile::ProfileSetting*>& settings,
                                    const profile::Outcomes& sets, const protocol::Form& device,
                                    const profile::Outcomes& readBacks) {
  if (port.empty()) return;
  state_->Events(port).ProfileWrite(
      settings, sets, device, readBacks,
      kind == ChosenWrite::kChanged ? history::kind::kWriteChanged : history::kind::kWriteSelected);
}

void WindowHistory::Versions(const std::string& port, const protocol::VersionLabels& labels,
                             protocol::Outcome outcome) {
  if (port.empty()) return;
  state_->Events(port).Versions(labels, outcome);
}

QString WindowHistory::StatusText() const {
  const auto status = state_->recorder->Status();
  // Empty unless the status says events are not recorded; %1 is the number queued.
  if (!status.NotRecorded()) return {};
  return QCoreApplication::translate("tarvo::ui::WindowHistory",
                                     "История: не записано, %1 в очереди")
      .arg(status.queued);
}

std::string WindowHistory::UnitImei() const {
  // Empty before any connection has begun.
  return state_->events ? state_->events->identity().imei : std::string();
}

const history::StoreTarget& WindowHistory::Target() const {
  return state_->recorder->options().target;
}

bool WindowHistory::Deliver() {
  return state_->recorder->Deliver();
}

void WindowHistory::UseStore(const history::StoreTarget& target) {
  auto options = state_->recorder->options();
  // Choosing the store already in use keeps the current recorder.
  if (options.target.engine == target.engine && options.target.location == target.location) {
    return;
  }
  const auto& first = state_->original.options().target;
  // Choosing the original's store again drops the chosen recorder. The pointer moves back first,
  // so it never refers to a destroyed recorder.
  if (first.engine == target.engine && first.location == target.location) {
    // Back to the window's own: one recorder per store.
    state_->recorder = &state_->original;
    state_->chosen.reset();
    return;
  }
  // The new recorder takes the current recorder's options, which may be the chosen one's, with
  // only the target replaced.
  options.target = target;
  auto recorder = std::make_unique<history::Recorder>(std::move(options));
  state_->recorder = recorder.get();
  // Assigning chosen destroys the previous chosen recorder, after recorder already points at the
  // new one.
  state_->chosen = std::move(recorder);
}

}  // namespace tarvo::ui
