#include "station/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarvo::station {

sys::Result<std::unique_ptr<ReportFile>, std::string> ReportFile::Open(const std::string& path) {
  sys::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
  if (!fd.valid()) return sys::Fail("cannot open " + path + ": " + std::strerror(errno));
  struct stat facts {};
  if (::fstat(fd.get(), &facts) != 0 || !S_ISREG(facts.st_mode)) {
    return sys::Fail(path + ": not a regular file");
  }
  bool torn = false;
  if (facts.st_size > 0) {
    // Read through a descriptor of its own: the appending one cannot read.
    sys::UniqueFd reader(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    char last = '\n';
    if (reader.valid() && ::pread(reader.get(), &last, 1, facts.st_size - 1) == 1) {
      torn = last != '\n';
    }
  }
  return std::unique_ptr<ReportFile>(new ReportFile(std::move(fd), path, torn));
}

sys::Result<void, std::string> ReportFile::Append(std::string_view line) {
  std::lock_guard lock(mutex_);
  std::string text;
  if (torn_) text = "\n";
  text += line;
  // One write: the line is in the file whole, or (killed mid-way) cut short
  // without its newline.
  const ssize_t n = ::write(fd_.get(), text.data(), text.size());
  if (n != static_cast<ssize_t>(text.size())) {
    const std::string why = n < 0 ? std::strerror(errno) : "written in part";
    // What did go out does not end in a newline: the next line starts afresh.
    torn_ = n > 0;
    return sys::Fail("cannot append to " + path_ + ": " + why);
  }
  torn_ = false;
  if (::fdatasync(fd_.get()) != 0) {
    return sys::Fail("cannot flush " + path_ + ": " + std::strerror(errno));
  }
  return {};
}

std::vector<profile::Json> ReadReport(std::string_view text) {
  std::vector<profile::Json> units;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string_view::npos;
       start = end + 1, end = text.find('\n', start)) {
    auto line = profile::Json::parse(text.substr(start, end - start), nullptr, false);
    if (!line.is_discarded() && line.is_object()) units.push_back(std::move(line));
  }
  return units;
}

}  // namespace tarvo::station
