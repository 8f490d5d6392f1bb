// Faults the simulated device can be told to commit, to exercise the
// program's error paths: per command code, for any code, or at random from a
// seed so that a soak run can be replayed.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "link/frame_codec.h"
#include "sys/result.h"

namespace tarvo::sim {

using link::CommandCode;

enum class FaultKind {
  kNoReply,        // nothing is sent, from the frame hit on
  kWrongCode,      // the reply carries another code (param, or the code + 1)
  kRefused,        // a non-zero status (param, default 0x0E); nothing is stored
  kWrongLength,    // one byte too many in the reply data
  kLengthOverrun,  // the data length byte claims param (default 4) more bytes than sent
  kNoise,          // param (default 3, at most kMaxNoise) non-zero junk bytes before the frame
  kDropByte,       // one byte of the frame (the middle one) is not sent
  kByteGap,        // param ms (default 100) between the reply's bytes
  kLateReply,      // the reply waits param ms (default 1000) first
  kUnplug,         // half the frame, then the port goes away for good
  kForget,         // a change is acknowledged as usual but not stored
};

inline constexpr std::uint32_t kMaxNoise = 64;

struct Fault {
  FaultKind kind = FaultKind::kNoReply;
  std::optional<std::uint32_t> param = std::nullopt;  // none: the kind's default
  // Which frame of a multi-frame reply is hit (Connect's second is 1).
  std::uint8_t frame = 0;

  std::uint32_t ParamOr(std::uint32_t fallback) const { return param.value_or(fallback); }
};

// "noreply", "wrongcode", ... as used on the command line.
std::optional<FaultKind> ParseFaultKind(std::string_view name);
std::string_view FaultKindName(FaultKind kind);
std::vector<FaultKind> AllFaultKinds();

// Which requests get which fault. Thread-safe: tests add faults while the
// device runs.
class FaultPlan {
 public:
  static constexpr int kForever = -1;

  FaultPlan() = default;
  FaultPlan(const FaultPlan& other);
  FaultPlan& operator=(const FaultPlan& other);

  // The next `times` requests with `code` get `fault` (kForever: all).
  void Add(CommandCode code, Fault fault, int times = 1);
  // The same for requests with any code.
  void AddForAny(Fault fault, int times = 1);
  // Each request gets one of `kinds` with probability percent/100, drawn
  // from a generator seeded with `seed`. Empty `kinds`: every kind but
  // kUnplug, which would end the run, and kForget, which breaks the promise
  // that what is acknowledged is kept.
  void SetRandom(std::uint32_t seed, unsigned percent, std::vector<FaultKind> kinds = {});
  void Clear();

  // The fault for this request, if any; consumes one use of it. Scripted
  // faults for the code come first, then those for any code, then chance.
  std::optional<Fault> Take(CommandCode code);

 private:
  struct Entry {
    bool anyCode = false;
    CommandCode code = 0;
    Fault fault;
    int timesLeft = 1;
  };

  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  unsigned percent_ = 0;
  std::vector<FaultKind> randomKinds_;
  std::mt19937 random_;
};

// One command-line fault: "CODE:KIND[:PARAM[:FRAME]]" where CODE is a hex
// code such as 0x0303 or "any"; the fault applies to every matching request.
// Fails with the message for a text that is no such fault; nothing is added
// then.
sys::Result<void, std::string> AddFaultOption(FaultPlan& plan, std::string_view text);

}  // namespace tarvo::sim
