// The values of the window's controls as a worker sees them while its
// operation runs: taken from the widgets as the operation starts, then
// changed by the operation's own calls exactly as the widgets change (a
// placed text goes through the edit's live input filter; a list refuses a row
// it does not have). The worker reads from here and never waits for the
// user-interface thread. Nothing else changes the controls meanwhile: the
// person's input is held back while an operation runs.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "protocol/form.h"
#include "ui/window_controls.h"

namespace tarvo::ui {

class ControlMirror {
 public:
  // On the user-interface thread, before the worker starts.
  void Take(const WindowControls& controls);

  // Each answers as the widget would, or as a missing control does (empty,
  // unticked, no row; changes ignored) when there is none of that kind.
  std::string Text(protocol::ControlId id) const;
  void SetText(protocol::ControlId id, std::string_view text);
  bool IsChecked(protocol::ControlId id) const;
  void SetChecked(protocol::ControlId id, bool checked);
  int Selection(protocol::ControlId id) const;
  bool Select(protocol::ControlId id, int row);

 private:
  struct Edit {
    std::string text;
    int maxLength = 0;
  };
  struct List {
    int selection = -1;
    int rows = 0;
  };
  std::unordered_map<protocol::ControlId, Edit> edits_;
  std::unordered_map<protocol::ControlId, bool> boxes_;
  std::unordered_map<protocol::ControlId, List> lists_;
};

}  // namespace tarvo::ui
