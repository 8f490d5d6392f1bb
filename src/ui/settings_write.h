// A write of some of the window's settings with read-back, as the command
// line writes a profile: the settings chosen (the changed ones, or the rows
// picked in the comparison) held whole as the controls stand, planned and
// written by the profile library, and what became of each, for the log and
// for a person.
#pragma once

#include <QString>
#include <set>
#include <string>
#include <vector>

#include "profile/profile_write.h"
#include "profile/write_plan.h"
#include "protocol/form.h"
#include "sys/result.h"

namespace tarvo::ui {

// `settings` as `form` holds them, planned as the command line plans a
// file; every problem, in the command line's words, when one of them could
// not be written as it stands (then nothing is).
sys::Result<profile::ProfilePlan, std::vector<std::string>> PlanSettingsWrite(
    const std::vector<const profile::ProfileSetting*>& settings, const protocol::Form& form);

enum class Verdict {
  kTook,            // acknowledged, and read back the same
  kTookUnanswered,  // its acknowledgement was lost, yet it reads back the same
  kDidNotTake,      // read back otherwise (notTaken says how)
  kFailed,          // the Set failed
  kNotVerified,     // its read-back failed
  kNotRun,          // the write was cancelled before its turn
  kNothingToGive,   // every value of it is empty: left as the device has it
};

struct SettingResult {
  const profile::HeldSetting* held = nullptr;
  protocol::Outcome set = protocol::Outcome::kNone;
  Verdict verdict = Verdict::kNotRun;
  std::vector<std::string> notTaken;  // "KEY: DEVICE VALUE → WINDOW VALUE"

  bool took() const { return verdict == Verdict::kTook || verdict == Verdict::kTookUnanswered; }
};

// What became of each setting of `plan` once `write` has ended.
std::vector<SettingResult> ResultsOf(const profile::ProfilePlan& plan,
                                     const profile::ProfileWrite& write);

// In a person's words: "записано", "не принято: ...", "ошибка: ...".
QString ResultText(const SettingResult& result);

}  // namespace tarvo::ui
