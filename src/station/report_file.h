// The report file: one line of JSON per unit, appended and flushed to disk as
// each unit ends. Each line goes out in one write; a line cut short by a
// killed program is never valid JSON and never ends in a newline, and the
// next run starts its own lines on a fresh one, so a reader that takes only
// whole lines that parse never mistakes a torn one for a unit.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "profile/profile_keys.h"
#include "sys/result.h"
#include "sys/unique_fd.h"

namespace tarvo::station {

class ReportFile {
 public:
  static sys::Result<std::unique_ptr<ReportFile>, std::string> Open(const std::string& path);
  // Appends the line (which ends in a newline) and flushes it to the disk.
  sys::Result<void, std::string> Append(std::string_view line);

 private:
  ReportFile(sys::UniqueFd fd, std::string path, bool torn)
      : fd_(std::move(fd)), path_(std::move(path)), torn_(torn) {}

  std::mutex mutex_;
  sys::UniqueFd fd_;
  std::string path_;
  bool torn_;  // the file ends without a newline: the next line starts a new one
};

// The units of a report file's text: its whole lines that parse as JSON
// objects, in order.
std::vector<profile::Json> ReadReport(std::string_view text);

}  // namespace tarvo::station
