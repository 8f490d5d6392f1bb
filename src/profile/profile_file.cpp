#include "profile/profile_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "sys/shown_text.h"

namespace tarvo::profile {

sys::Result<std::string, std::string> ReadProfileFile(const std::string& path) {
  // A profile is a small file. Anything else (a folder, a FIFO, a device
  // such as /dev/zero) would block, fail mid-read or never end: it is
  // refused before a byte of it is read.
  std::error_code status;
  const auto type = std::filesystem::status(path, status).type();
  if (!status && type != std::filesystem::file_type::regular) {
    return sys::Fail(sys::ShownText(path) + ": not a regular file");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return sys::Fail("cannot read " + path + ": " + std::strerror(errno));
  // At most one byte more than a profile may hold is read: a file that grows
  // while it is read is bounded all the same.
  std::string text(kMaxProfileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return sys::Fail("cannot read " + path);
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxProfileBytes) {
    return sys::Fail(sys::ShownText(path) + ": larger than " +
                     std::to_string(kMaxProfileBytes / (1024 * 1024)) +
                     " MiB; no profile is so large");
  }
  return text;
}

LoadedProfile LoadProfileFile(const std::string& path) {
  auto text = ReadProfileFile(path);
  if (!text) return {{}, {{"", text.error()}}};
  return ParseProfile(*text);
}

std::string ProfileText(const Json& profile) {
  return profile.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string ProblemText(const ProfileProblem& problem) {
  return problem.key.empty() ? problem.reason : problem.key + ": " + problem.reason;
}

}  // namespace tarvo::profile
