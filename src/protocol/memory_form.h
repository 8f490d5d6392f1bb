// A form held in memory, in the state of the main window after start-up:
// for the command-line front end and the tests.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "protocol/control_inventory.h"
#include "protocol/form.h"

namespace tarvo::protocol {

class MemoryForm : public Form {
 public:
  MemoryForm();

  std::string Text(ControlId id) const override;
  void SetText(ControlId id, std::string_view text) override;
  bool IsChecked(ControlId id) const override;
  void SetChecked(ControlId id, bool checked) override;
  int Selection(ControlId id) const override;
  bool Select(ControlId id, int row) override;
  void AppendLog(std::string_view text) override;

  // Everything appended so far.
  const std::string& log() const { return log_; }
  // Called with each appended text as it arrives, for output while operations run.
  void OnLog(std::function<void(std::string_view)> listener) { logListener_ = std::move(listener); }

  // Every call that named a control the window does not have, or one of
  // another kind ("SetText 1232: a list"), in order. Such a call reads as
  // empty and changes nothing, as a message to a missing window handle
  // would; the record makes the mistake visible instead of silent.
  const std::vector<std::string>& misuses() const { return misuses_; }

 private:
  struct Value {
    const ControlDefinition* definition;
    std::string text;
    bool checked = false;
    int selection = -1;
  };
  Value* Find(ControlId id, ControlKind kind, std::string_view call);
  const Value* Find(ControlId id, ControlKind kind, std::string_view call) const;

  std::map<ControlId, Value> values_;
  std::string log_;
  std::function<void(std::string_view)> logListener_;
  mutable std::vector<std::string> misuses_;
};

}  // namespace tarvo::protocol
