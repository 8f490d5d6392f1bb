// Serial wire time, for a device paced at a baud rate: ten bit times a byte
// (start bit, eight data bits, stop bit); nothing at rate 0.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace tarvo::sim {

inline std::chrono::nanoseconds ByteTime(std::uint32_t baud) {
  return baud == 0 ? std::chrono::nanoseconds(0)
                   : std::chrono::nanoseconds(10'000'000'000LL / baud);
}

// When the bytes the program writes have crossed the line. A pseudo-terminal
// hands over a whole frame at once; a real line brings its bytes one byte
// time apart, so the device can answer only once the last has arrived. Each
// byte arrives one byte time after it was seen at the port, or after the
// byte before it, whichever is later. (A byte that waited in the port while
// the device was busy sending counts from when it was read: a slight
// overcharge, only on overlapping traffic.)
class InboundLine {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  explicit InboundLine(std::uint32_t baud) : byteTime_(ByteTime(baud)) {}

  void Take(TimePoint seen) { arrived_ = std::max(arrived_, seen) + byteTime_; }
  // When the last byte taken has arrived.
  TimePoint arrived() const { return arrived_; }

 private:
  std::chrono::nanoseconds byteTime_;
  TimePoint arrived_{};
};

}  // namespace tarvo::sim
