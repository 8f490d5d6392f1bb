#include "cli/profile_plan.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "profile/profile_values.h"
#include "sys/shown_text.h"

namespace tarvo::cli {
namespace {

void NameProblems(const std::string& path, const std::vector<profile::ProfileProblem>& problems,
                  std::ostream& err) {
  for (const auto& problem : problems) {
    err << "tarvoconfig-cli: " << path << ": ";
    if (!problem.key.empty()) err << problem.key << ": ";
    err << problem.reason << "\n";
  }
}

}  // namespace

std::optional<profile::LoadedProfile> LoadProfile(const std::string& path, std::ostream& err) {
  // A profile is a small file. Anything else (a folder, a FIFO, a device
  // such as /dev/zero) would block, fail mid-read or never end: it is
  // refused before a byte of it is read.
  std::error_code status;
  const auto type = std::filesystem::status(path, status).type();
  if (!status && type != std::filesystem::file_type::regular) {
    err << "tarvoconfig-cli: " << sys::ShownText(path) << ": not a regular file\n";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err << "tarvoconfig-cli: cannot read " << path << ": " << std::strerror(errno) << "\n";
    return std::nullopt;
  }
  // At most one byte more than a profile may hold is read: a file that grows
  // while it is read is bounded all the same.
  std::string text(kMaxProfileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) {
    err << "tarvoconfig-cli: cannot read " << path << "\n";
    return std::nullopt;
  }
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxProfileBytes) {
    err << "tarvoconfig-cli: " << sys::ShownText(path) << ": larger than "
        << kMaxProfileBytes / (1024 * 1024) << " MiB; no profile is so large\n";
    return std::nullopt;
  }
  profile::LoadedProfile loaded = profile::ParseProfile(text);
  NameProblems(path, loaded.problems, err);
  if (!loaded.problems.empty()) return std::nullopt;
  return loaded;
}

std::optional<profile::ProfilePlan> PlanProfile(const std::string& path, std::ostream& err) {
  auto loaded = LoadProfile(path, err);
  if (!loaded) return std::nullopt;
  auto plan = profile::PlanProfile(std::move(*loaded));
  if (!plan) {
    NameProblems(path, plan.error(), err);
    return std::nullopt;
  }
  // Moved, not copied: the plan's settings point into its own entries.
  return std::move(*plan);
}

profile::Outcomes ReadInto(DeviceSession& session,
                           const std::vector<protocol::OperationCall>& calls,
                           protocol::MemoryForm& form) {
  SessionWrite write(session);
  return profile::ReadInto(write, calls, form);
}

}  // namespace tarvo::cli
