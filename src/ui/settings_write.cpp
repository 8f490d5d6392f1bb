/*
 * Plans a write of the chosen settings as the form holds them, then says what became of each one.
 * PlanSettingsWrite collects one value for each control of a chosen, non-information setting and
 * hands them to the profile planner. If planning fails, it returns every problem as a line of
 * text. After the write, ResultsOf checks each held setting of that same plan against the write's
 * records and picks a Verdict for it. ResultText turns a result into the window's words.
 */
#include "ui/settings_write.h"

#include <QCoreApplication>
#include <algorithm>

#include "profile/profile_values.h"
#include "profile/profile_words.h"
#include "profile/read_back.h"

namespace tarvo::ui {
namespace {

QString Qs(const std::string& text) {
  return QString::fromStdString(text);
}

std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string joined;
  // Puts "; " between lines but not before the first: {"a", "b"} gives "a; b", and an empty list
  // gives "".
  for (const auto& line : lines) joined += (joined.empty() ? "" : "; ") + line;
  return joined;
}

// Uses a linear search. With pointers, this tests identity, not equal values.
template <typename Items, typename Item>
bool Holds(const Items& items, const Item& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

sys::Result<profile::ProfilePlan, std::vector<std::string>> PlanSettingsWrite(
    const std::vector<const profile::ProfileSetting*>& settings, const protocol::Form& form) {
  profile::LoadedProfile values;
  // Entries follow the inventory's order, not the order of `settings`. A setting found under
  // several controls gives one entry for each control.
  for (const auto& control : protocol::ControlInventory()) {
    const auto* setting = profile::SettingOf(control);
    // Skips controls that have no setting, settings that are information only, and settings that
    // were not chosen.
    if (setting && !setting->information() && Holds(settings, setting)) {
      values.entries.push_back({&control, profile::ProfileValue(form, control)});
    }
  }
  auto plan = profile::PlanProfile(std::move(values));
  if (!plan) {
    std::vector<std::string> problems;
    for (const auto& problem : plan.error()) {
      // A problem with no key is reported by its reason alone. Otherwise the line is "key:
      // reason".
      problems.push_back(problem.key.empty() ? problem.reason
                                             : problem.key + ": " + problem.reason);
    }
    // One bad setting fails the whole plan, so nothing is written.
    return sys::Fail(std::move(problems));
  }
  // Moved, not copied: the plan's settings point into its own entries.
  return std::move(*plan);
}

std::vector<SettingResult> ResultsOf(const profile::ProfilePlan& plan,
                                     const profile::ProfileWrite& write) {
  std::vector<SettingResult> results;
  // Gives one result for each held setting, in the plan's order.
  for (const auto& h : plan.held) {
    // Starts as kNotRun with no outcome. It stays that way when a setting to be written has no
    // entry in `sets`.
    SettingResult result{&h, protocol::Outcome::kNone, Verdict::kNotRun, {}};
    // The write records its outcomes by (set, index), so it is looked up by the setting's own
    // pair.
    const auto set = write.sets.find({h.setting->set, h.setting->index});
    // Anything the write did not mean to send counts as having no value, whatever `sets` says
    // about it.
    if (!Holds(write.toWrite, &h)) {
      result.verdict = Verdict::kNothingToGive;
    } else if (set != write.sets.end()) {
      result.set = set->second;
      // A setting counts as sent if it was acknowledged or its acknowledgement was lost. Either
      // way, its outcome is in `result.set`.
      const bool sent =
          Holds(write.written, &h) || std::any_of(write.unanswered.begin(), write.unanswered.end(),
                                                  [&h](const auto& u) { return u.first == &h; });
      // A Set recorded but not sent is a failure. ResultText shows `result.set` as the reason.
      if (!sent) {
        result.verdict = Verdict::kFailed;
      } else if (!profile::ReadSucceeded(write.verified, *h.setting)) {
        result.verdict = Verdict::kNotVerified;
      } else {
        // The settings that did not take are listed as lines, which ResultText later joins.
        result.notTaken = profile::NotTaken(h, write.device);
        if (!result.notTaken.empty()) {
          result.verdict = Verdict::kDidNotTake;
        } else {
          // kTook needs a successful Set. A sent setting that reads back the same without one is
          // kTookUnanswered.
          result.verdict =
              result.set == protocol::Outcome::kSuccess ? Verdict::kTook : Verdict::kTookUnanswered;
        }
      }
    }
    results.push_back(std::move(result));
  }
  return results;
}

QString ResultText(const SettingResult& result) {
  // The two verdicts that count as taken read the same to a person.
  switch (result.verdict) {
    case Verdict::kTook:
    case Verdict::kTookUnanswered:
      return QCoreApplication::translate("SettingsWrite", "записано");
    case Verdict::kDidNotTake:
      return QCoreApplication::translate("SettingsWrite", "не принято: %1")
          .arg(Qs(JoinedLines(result.notTaken)));
    case Verdict::kFailed:
      return QCoreApplication::translate("SettingsWrite", "ошибка: %1")
          .arg(Qs(profile::OutcomeWords(result.set)));
    case Verdict::kNotVerified:
      return QCoreApplication::translate("SettingsWrite", "записано, но не прочитано обратно");
    case Verdict::kNotRun:
      return QCoreApplication::translate("SettingsWrite", "не записано: отменено");
    case Verdict::kNothingToGive:
      return QCoreApplication::translate("SettingsWrite", "не записано: нет значения");
  }
  // Reached only for a value outside the enumerators.
  return {};
}

}  // namespace tarvo::ui
