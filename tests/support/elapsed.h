// How long a call took, for tests that bound a wait from above or below.
#pragma once

#include <chrono>

namespace tarvo::testing {

using Clock = std::chrono::steady_clock;

inline std::chrono::milliseconds Elapsed(Clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since);
}

inline long ElapsedMs(Clock::time_point since) {
  return static_cast<long>(Elapsed(since).count());
}

}  // namespace tarvo::testing
