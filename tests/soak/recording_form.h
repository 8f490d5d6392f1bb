// A form that passes every call on to another and remembers which controls
// were read: the controls a Set read are the ones its value came from.
#pragma once

#include <algorithm>
#include <vector>

#include "protocol/form.h"

namespace tarvo::soak {

class RecordingForm : public protocol::Form {
 public:
  explicit RecordingForm(protocol::Form& form) : form_(form) {}

  // The controls read since the last ClearReads, in the order first read.
  const std::vector<protocol::ControlId>& reads() const { return reads_; }
  void ClearReads() { reads_.clear(); }

  std::string Text(protocol::ControlId id) const override {
    Note(id);
    return form_.Text(id);
  }
  void SetText(protocol::ControlId id, std::string_view text) override { form_.SetText(id, text); }
  bool IsChecked(protocol::ControlId id) const override {
    Note(id);
    return form_.IsChecked(id);
  }
  void SetChecked(protocol::ControlId id, bool checked) override { form_.SetChecked(id, checked); }
  int Selection(protocol::ControlId id) const override {
    Note(id);
    return form_.Selection(id);
  }
  bool Select(protocol::ControlId id, int row) override { return form_.Select(id, row); }
  void AppendLog(std::string_view text) override { form_.AppendLog(text); }

 private:
  void Note(protocol::ControlId id) const {
    if (std::find(reads_.begin(), reads_.end(), id) == reads_.end()) reads_.push_back(id);
  }

  protocol::Form& form_;
  mutable std::vector<protocol::ControlId> reads_;
};

}  // namespace tarvo::soak
