// Where the history is not built, the window records nothing.
#include "ui/window_history.h"

namespace tarvo::ui {

// Nothing to hold: no recorder and no events.
struct WindowHistory::State {};

// The recorder is ignored.
WindowHistory::WindowHistory(history::Recorder&) {}
WindowHistory::~WindowHistory() = default;
// Each recording call here has an empty body, so nothing reaches any store.
void WindowHistory::Connected(const std::string&, bool) {}
void WindowHistory::Operation(const std::string&, const protocol::OperationEntry&, int,
                              protocol::Outcome, const protocol::Form&) {}
void WindowHistory::Pass(const std::string&, std::string_view,
                         std::span<const protocol::OperationCall>,
                         std::span<const protocol::Outcome>, const protocol::Form&) {}
void WindowHistory::SettingsWritten(const std::string&, ChosenWrite,
                                    const std::vector<const profile::ProfileSetting*>&,
                                    const profile::Outcomes&, const protocol::Form&,
                                    const profile::Outcomes&) {}
void WindowHistory::Versions(const std::string&, const protocol::VersionLabels&,
                             protocol::Outcome) {}
// Always empty, so no history status is shown.
QString WindowHistory::StatusText() const {
  return {};
}

}  // namespace tarvo::ui
