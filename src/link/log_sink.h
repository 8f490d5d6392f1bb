// Where operations report: every progress and outcome text is appended at the
// end of the log, carrying its own CR LF.
#pragma once

#include <string_view>

namespace tarvo::link {

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void AppendLog(std::string_view text) = 0;
};

}  // namespace tarvo::link
