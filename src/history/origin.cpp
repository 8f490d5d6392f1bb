/*
 * Finds who is recording and on which machine, falling back to "unknown" when either cannot be
 * learned.
 */
#include "history/origin.h"

#include <cstdlib>

#ifdef _WIN32
#else
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <vector>
#endif

namespace tarvo::history {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable gives an empty string, which the fallbacks below treat as unknown.
  return value != nullptr ? value : "";
}

}  // namespace

Origin CurrentOrigin() {
  Origin origin;
#ifdef _WIN32
  origin.operatorName = Environment("USERNAME");
  origin.station = Environment("COMPUTERNAME");
#else
  // The account the program runs as, not what the environment claims.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 with found left null when no entry exists; both that and an error fall
  // back to USER.
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr) {
    origin.operatorName = found->pw_name;
  } else {
    origin.operatorName = Environment("USER");
  }
  std::array<char, 256> host{};
  // Passing one less than the buffer's size keeps its zeroed last byte, so the name stays
  // terminated even when it is truncated.
  if (::gethostname(host.data(), host.size() - 1) == 0) origin.station = host.data();
#endif
  if (origin.operatorName.empty()) origin.operatorName = "unknown";
  if (origin.station.empty()) origin.station = "unknown";
  return origin;
}

}  // namespace tarvo::history
