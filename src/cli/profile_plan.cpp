/*
 * Loads a profile file for the commands and turns it into a write plan, naming each problem on the
 * error stream as "tarvoconfig-cli: PATH: KEY: REASON" before giving up. ReadInto runs reads on a
 * DeviceSession through the SessionWrite adapter.
 */
#include "cli/profile_plan.h"

#include <ostream>

#include "profile/profile_file.h"
#include "profile/profile_values.h"

namespace tarvo::cli {
namespace {

void NameProblems(const std::string& path, const std::vector<profile::ProfileProblem>& problems,
                  std::ostream& err) {
  for (const auto& problem : problems) {
    err << "tarvoconfig-cli: " << path << ": ";
    // A problem with no key, one about the file as a whole, is printed without the key part.
    if (!problem.key.empty()) err << problem.key << ": ";
    err << problem.reason << "\n";
  }
}

}  // namespace

std::optional<profile::LoadedProfile> LoadProfile(const std::string& path, std::ostream& err) {
  const auto text = profile::ReadProfileFile(path);
  if (!text) {
    err << "tarvoconfig-cli: " << text.error() << "\n";
    return std::nullopt;
  }
  profile::LoadedProfile loaded = profile::ParseProfile(*text);
  NameProblems(path, loaded.problems, err);
  // All problems are named first and only then refused, so one run shows every one of them.
  if (!loaded.problems.empty()) return std::nullopt;
  return loaded;
}

std::optional<profile::ProfilePlan> PlanProfile(const std::string& path, std::ostream& err) {
  auto loaded = LoadProfile(path, err);
  if (!loaded) return std::nullopt;
  auto plan = profile::PlanProfile(std::move(*loaded));
  if (!plan) {
    // Planning problems are named in the same form as parsing ones.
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
