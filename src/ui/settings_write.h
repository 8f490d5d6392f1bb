// A write of some of the window's settings with read-back, as the command
// line writes a profile: the settings chosen (the changed ones, or the rows
// picked in the comparison) held whole as the controls stand, and what became
// of each, for the log and for a person.
#pragma once

#include <QString>
#include <deque>
#include <string>
#include <vector>

#include "profile/verified_write.h"
#include "profile/write_plan.h"
#include "protocol/form.h"

namespace tarvo::ui {

struct SettingsWrite {
  // The values held, one entry per control; a deque so that the settings'
  // pointers into it stay put.
  std::deque<profile::ProfileEntry> entries;
  std::vector<profile::HeldSetting> held;  // in the order of the bulk write

  std::vector<const profile::HeldSetting*> ToWrite() const;
};

// `settings` as `form` holds them, each checked for what its write sends.
SettingsWrite PlanSettingsWrite(const std::vector<const profile::ProfileSetting*>& settings,
                                const protocol::Form& form);

// What became of a setting, as a log line ("data.period_s: took.\r\n") and in
// a person's words ("принято", "не принято: ...").
std::string ResultLogLine(const profile::SettingWritten& written);
QString ResultText(const profile::SettingWritten& written);

}  // namespace tarvo::ui
