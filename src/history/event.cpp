/*
 * Makes the two values each Event gets when it is recorded: a random 128-bit id as text and the
 * current UTC time as text.
 */
#include "history/event.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

namespace tarvo::history {

std::string NewEventId() {
  // One generator a thread, seeded once from the system's entropy: ids made
  // by many processes and threads at once must not meet.
  thread_local std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  std::array<char, 33> text{};
  // Each 64-bit draw prints as exactly 16 zero-padded hex digits, so the id is always 32
  // characters; the 33rd byte holds the terminator.
  std::snprintf(text.data(), text.size(), "%016llx%016llx",
                static_cast<unsigned long long>(generator()),
                static_cast<unsigned long long>(generator()));
  return text.data();
}

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  // Integer division drops the milliseconds for gmtime, and the remainder is printed on its own:
  // 1700000000123 ms gives 1700000000 seconds and ".123".
  const std::time_t seconds = static_cast<std::time_t>(ms.count() / 1000);
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &seconds);
#else
  gmtime_r(&seconds, &utc);
#endif
  std::array<char, 64> text{};
  // tm_year counts from 1900 and tm_mon from zero, hence the additions.
  std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(ms.count() % 1000));
  return text.data();
}

}  // namespace tarvo::history
