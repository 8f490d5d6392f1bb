// A form that passes every call on to another and remembers which controls
// were read, in the order first read: the controls a Set read are the ones its
// value came from. Dry runs, the soak and the fuzzer's seeds use it to learn
// what a write sends.
#pragma once

#include <algorithm>
#include <vector>

#include "protocol/form.h"

namespace tarvo::protocol {

class RecordingForm : public Form {
 public:
  explicit RecordingForm(Form& form) : form_(form) {}

  // The controls read since the last ClearReads, in the order first read.
  const std::vector<ControlId>& reads() const { return reads_; }
  void ClearReads() { reads_.clear(); }

  std::string Text(ControlId id) const override {
    Note(id);
    return form_.Text(id);
  }
  void SetText(ControlId id, std::string_view text) override { form_.SetText(id, text); }
  bool IsChecked(ControlId id) const override {
    Note(id);
    return form_.IsChecked(id);
  }
  void SetChecked(ControlId id, bool checked) override { form_.SetChecked(id, checked); }
  int Selection(ControlId id) const override {
    Note(id);
    return form_.Selection(id);
  }
  bool Select(ControlId id, int row) override { return form_.Select(id, row); }
  void AppendLog(std::string_view text) override { form_.AppendLog(text); }

 private:
  void Note(ControlId id) const {
    if (std::find(reads_.begin(), reads_.end(), id) == reads_.end()) reads_.push_back(id);
  }

  Form& form_;
  mutable std::vector<ControlId> reads_;
};

}  // namespace tarvo::protocol
