// The controls of the main window as the operations see them, addressed by
// control id. The window implements it over its widgets; the command-line
// front end and the tests use an in-memory one.
#pragma once

#include <string>
#include <string_view>

#include "link/log_sink.h"

namespace tarvo::protocol {

using ControlId = int;

class Form : public link::LogSink {
 public:
  // An edit's text as the person sees it (UTF-8).
  virtual std::string Text(ControlId id) const = 0;
  // Places text as an operation does: no typing limit, but the live input
  // filter of the edit runs on it.
  virtual void SetText(ControlId id, std::string_view text) = 0;
  virtual bool IsChecked(ControlId id) const = 0;
  virtual void SetChecked(ControlId id, bool checked) = 0;
  // A drop-down list's selected row; -1 for none.
  virtual int Selection(ControlId id) const = 0;
  // -1 clears the selection. False when the list refuses the row.
  virtual bool Select(ControlId id, int row) = 0;
};

}  // namespace tarvo::protocol
