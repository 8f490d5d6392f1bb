/*
 * Names fault kinds for the command line, holds the plan of which requests get which fault, and
 * parses command-line fault texts into that plan. AddFaultOption checks each part of the text and
 * adds an entry that never runs out. Take is called once per request: it uses up scripted entries
 * first, then rolls the seeded generator. One mutex guards every member, so tests can change the
 * plan while the device thread calls Take.
 */
#include "sim/faults.h"

#include <algorithm>
#include <array>
#include <utility>

#include "cmdline/number_text.h"

namespace tarvo::sim {
namespace {

// This table serves both name lookups and AllFaultKinds. Its order is also the order of the
// default random kinds, so reordering it changes which kind a given seed picks.
constexpr std::array<std::pair<FaultKind, std::string_view>, 11> kNames{{
    {FaultKind::kNoReply, "noreply"},
    {FaultKind::kWrongCode, "wrongcode"},
    {FaultKind::kRefused, "status"},
    {FaultKind::kWrongLength, "wronglength"},
    {FaultKind::kLengthOverrun, "overrun"},
    {FaultKind::kNoise, "noise"},
    {FaultKind::kDropByte, "dropbyte"},
    {FaultKind::kByteGap, "gap"},
    {FaultKind::kLateReply, "late"},
    {FaultKind::kUnplug, "unplug"},
    {FaultKind::kForget, "forget"},
}};

}  // namespace

std::optional<FaultKind> ParseFaultKind(std::string_view name) {
  for (const auto& [kind, text] : kNames) {
    if (text == name) return kind;
  }
  return std::nullopt;
}

std::string_view FaultKindName(FaultKind kind) {
  for (const auto& [k, text] : kNames) {
    if (k == kind) return text;
  }
  return "?";
}

std::vector<FaultKind> AllFaultKinds() {
  std::vector<FaultKind> kinds;
  for (const auto& entry : kNames) kinds.push_back(entry.first);
  return kinds;
}

FaultPlan::FaultPlan(const FaultPlan& other) {
  *this = other;
}

FaultPlan& FaultPlan::operator=(const FaultPlan& other) {
  if (this == &other) return *this;
  // The self check comes first because locking the same mutex twice is undefined. scoped_lock then
  // takes both mutexes without deadlock, even when two plans are assigned to each other at the
  // same time.
  std::scoped_lock lock(mutex_, other.mutex_);
  entries_ = other.entries_;
  percent_ = other.percent_;
  randomKinds_ = other.randomKinds_;
  random_ = other.random_;
  return *this;
}

void FaultPlan::Add(CommandCode code, Fault fault, int times) {
  std::lock_guard lock(mutex_);
  entries_.push_back({false, code, fault, times});
}

void FaultPlan::AddForAny(Fault fault, int times) {
  std::lock_guard lock(mutex_);
  entries_.push_back({true, 0, fault, times});
}

void FaultPlan::SetRandom(std::uint32_t seed, unsigned percent, std::vector<FaultKind> kinds) {
  std::lock_guard lock(mutex_);
  if (kinds.empty()) {
    kinds = AllFaultKinds();
    std::erase(kinds, FaultKind::kUnplug);
    std::erase(kinds, FaultKind::kForget);
  }
  // A percent above 100 is clamped, so 150 faults every request.
  percent_ = std::min(percent, 100u);
  randomKinds_ = std::move(kinds);
  random_.seed(seed);
}

void FaultPlan::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
  // The random kinds and the generator state are kept; a percent of 0 alone turns chance off.
  percent_ = 0;
}

std::optional<Fault> FaultPlan::Take(CommandCode code) {
  std::lock_guard lock(mutex_);
  // Entries for this code are searched first, then entries for any code, each in the order they
  // were added, so the earliest match wins.
  for (bool anyCode : {false, true}) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->anyCode != anyCode || (!anyCode && it->code != code)) continue;
      const Fault fault = it->fault;
      // The fault is copied before erase invalidates the iterator. kForever entries never count
      // down, and an entry with 1 use left is removed after this use.
      if (it->timesLeft != kForever && --it->timesLeft == 0) entries_.erase(it);
      return fault;
    }
  }
  if (percent_ == 0 || randomKinds_.empty()) return std::nullopt;
  // Drawn for every request, fault or not, so that a seed replays the same
  // run whatever the faults did.
  const unsigned roll = std::uniform_int_distribution<unsigned>(0, 99)(random_);
  // Both draws happen before the comparison, so every request advances the generator by exactly
  // two draws. With a percent of 30, rolls 0 to 29 fault.
  const std::size_t pick =
      std::uniform_int_distribution<std::size_t>(0, randomKinds_.size() - 1)(random_);
  if (roll >= percent_) return std::nullopt;
  return Fault{randomKinds_[pick]};
}

namespace {

using cmdline::ParseNumber;

// A kind's parameter as given: 0 means 0 (no delay, no junk), never "the
// default"; what the kind cannot carry out is refused rather than cut.
std::optional<std::uint32_t> ParseFaultParam(FaultKind kind, std::string_view text) {
  // A command code is written as codes are: hex with 0x, or decimal.
  const bool hex =
      kind == FaultKind::kWrongCode && (text.starts_with("0x") || text.starts_with("0X"));
  const auto number = ParseNumber<std::uint32_t>(text, hex ? 16 : 10);
  if (!number) return std::nullopt;
  std::uint32_t least = 0, most = UINT32_MAX;
  switch (kind) {
    case FaultKind::kWrongCode:
      most = 0xFFFF;
      break;
    case FaultKind::kRefused:  // status 0 would be an acceptance
      least = 1;
      most = 0xFF;
      break;
    case FaultKind::kLengthOverrun:  // the length byte holds at most 255
      most = 0xFF;
      break;
    case FaultKind::kNoise:
      most = kMaxNoise;
      break;
    default:
      break;
  }
  // Values out of range are refused rather than clamped: a noise of 65 fails, and so does a status
  // of 0.
  if (*number < least || *number > most) return std::nullopt;
  return *number;
}

}  // namespace

sys::Result<void, std::string> AddFaultOption(FaultPlan& plan, std::string_view text) {
  const auto bad =
      sys::Fail("bad fault \"" + std::string(text) + "\" (want CODE:KIND[:PARAM[:FRAME]])");
  // For example, "0x0303:late:500:1" delays the reply's second frame by 500 ms.
  const auto parts = cmdline::Split(text, ':');
  if (parts.size() < 2 || parts.size() > 4) return bad;
  const auto kind = ParseFaultKind(parts[1]);
  if (!kind) return bad;
  Fault fault{*kind};
  // An empty PARAM, as in "any:gap::2", keeps the kind's default while still allowing a FRAME.
  if (parts.size() >= 3 && !parts[2].empty()) {
    const auto param = ParseFaultParam(*kind, parts[2]);
    if (!param) return bad;
    fault.param = *param;
  }
  if (parts.size() == 4) {
    const auto frame = ParseNumber<unsigned>(parts[3]);
    // FRAME must fit the byte-sized field, so 256 is refused.
    if (!frame || *frame > 255) return bad;
    fault.frame = static_cast<std::uint8_t>(*frame);
  }
  if (parts[0] == "any") {
    plan.AddForAny(fault, FaultPlan::kForever);
    return {};
  }
  // Any code text other than the exact "any" must parse as hex no larger than 0xFFFF.
  const auto code = ParseNumber<std::uint32_t>(parts[0], 16);
  if (!code || *code > 0xFFFF) return bad;
  plan.Add(static_cast<CommandCode>(*code), fault, FaultPlan::kForever);
  return {};
}

}  // namespace tarvo::sim
