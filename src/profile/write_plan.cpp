/*
 * Turns a loaded profile into a plan. Its entries are grouped by setting in the order
 * ProfileSettings gives, and information entries are set aside. Each setting the profile holds
 * whole is checked with its values placed into a shared scratch form. CheckSetting, used by both
 * planning and diffing, fills held.sent with the controls a write would read, or empties it on
 * refusal. ReadSucceeded and ReadsFor tie settings to their Get operations in bulk read order.
 */
#include "profile/write_plan.h"

#include <algorithm>

#include "profile/profile_values.h"
#include "profile/profile_words.h"
#include "profile/write_check.h"
#include "protocol/memory_form.h"

namespace tarvo::profile {

using protocol::ControlDefinition;
using protocol::OperationCall;
using protocol::Outcome;

namespace {

// The settings a profile holds keys of, in the order of the bulk write; the
// information it holds is named apart.
std::vector<HeldSetting> HeldSettings(const LoadedProfile& profile,
                                      std::vector<const ControlDefinition*>& information) {
  std::vector<HeldSetting> held;
  for (const auto& setting : ProfileSettings()) {
    HeldSetting h;
    h.setting = &setting;
    for (const auto& entry : profile.entries) {
      if (SettingOf(*entry.control) != &setting) continue;
      if (setting.information()) {
        information.push_back(entry.control);
      } else {
        h.entries.push_back(&entry);
      }
    }
    // A setting with no entries, or only information entries, is left out of `held`.
    if (!h.entries.empty()) held.push_back(std::move(h));
  }
  return held;
}

}  // namespace

bool ReadSucceeded(const Outcomes& outcomes, const ProfileSetting& setting) {
  // Keyed by the setting's Get operation and index; a read that never ran counts as failed.
  const auto it = outcomes.find({setting.get, setting.index});
  return it != outcomes.end() && it->second == Outcome::kSuccess;
}

std::vector<OperationCall> ReadsFor(const std::vector<const ProfileSetting*>& settings) {
  std::vector<OperationCall> calls;
  for (const auto& call : protocol::ReadAllSequence()) {
    // The order comes from ReadAllSequence, not from `settings`, and each call is kept at most
    // once however many settings share it.
    const bool wanted = std::any_of(settings.begin(), settings.end(), [&](const auto* s) {
      return s->get == call.entry && s->index == call.index;
    });
    if (wanted) calls.push_back(call);
  }
  return calls;
}

bool HeldSetting::nothingToGive() const {
  return std::all_of(entries.begin(), entries.end(),
                     [](const ProfileEntry* e) { return IsNoValue(e->value); });
}

std::vector<const ControlDefinition*> HeldSetting::controls() const {
  std::vector<const ControlDefinition*> held;
  for (const auto* e : entries) held.push_back(e->control);
  return held;
}

std::vector<const ControlDefinition*> HeldSetting::unsent() const {
  std::vector<const ControlDefinition*> left;
  for (const auto* e : entries) {
    if (!sent.contains(e->control->id)) left.push_back(e->control);
  }
  return left;
}

void HeldSetting::PlaceInto(protocol::Form& form) const {
  for (const auto* e : entries) PlaceValue(form, *e->control, e->value);
}

Check CheckSetting(HeldSetting& held, const protocol::Form& form, std::string& why) {
  const WriteCheck check = CheckWrite(*held.setting, form);
  // Copied, then cleared on refusal, so a refused setting sends nothing.
  held.sent = check.sent;
  if (!check.refusal) return Check::kWrite;
  held.sent.clear();
  if (held.nothingToGive()) return Check::kNothingToGive;
  std::vector<const ControlDefinition*> empty;
  // Every control of the setting is looked at, not only the held ones, so a key the profile leaves
  // empty is named as having no value before the refusal text.
  for (const auto* c : held.setting->controls) {
    if (IsNoValue(ProfileValue(form, *c))) empty.push_back(c);
  }
  why = empty.empty() ? KeyList(held.controls()) + ": " + *check.refusal
                      : KeyList(empty) + ": no value, and " + *check.refusal;
  return Check::kRefused;
}

sys::Result<ProfilePlan, std::vector<ProfileProblem>> PlanProfile(LoadedProfile profile) {
  ProfilePlan plan{std::move(profile), {}, {}, {}, 0};
  plan.held = HeldSettings(plan.profile, plan.information);
  protocol::MemoryForm form;
  std::vector<ProfileProblem> refusals;
  for (auto& h : plan.held) {
    plan.heldKeys += h.entries.size();
    // A setting held in part is not checked here; only the device's values can complete it.
    if (!h.whole()) continue;
    h.PlaceInto(form);
    std::string why;
    switch (CheckSetting(h, form, why)) {
      case Check::kWrite:
        break;
      case Check::kNothingToGive:
        for (const auto* c : h.controls()) plan.nothingToGive.push_back(c);
        break;
      case Check::kRefused:
        // All refusals are gathered, so every refused setting is reported, not just the first.
        refusals.push_back({"", std::move(why)});
        break;
    }
  }
  // Any refusal fails the whole plan.
  if (!refusals.empty()) return sys::Fail(std::move(refusals));
  return plan;
}

}  // namespace tarvo::profile
