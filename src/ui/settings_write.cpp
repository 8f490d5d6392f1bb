#include "ui/settings_write.h"

#include <QCoreApplication>
#include <algorithm>

#include "profile/profile_values.h"
#include "profile/profile_words.h"

namespace tarvo::ui {
namespace {

using profile::Verdict;

QString Qs(const std::string& text) {
  return QString::fromStdString(text);
}

std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (const auto& line : lines) joined += (joined.empty() ? "" : "; ") + line;
  return joined;
}

}  // namespace

std::vector<const profile::HeldSetting*> SettingsWrite::ToWrite() const {
  std::vector<const profile::HeldSetting*> toWrite;
  for (const auto& h : held) toWrite.push_back(&h);
  return toWrite;
}

SettingsWrite PlanSettingsWrite(const std::vector<const profile::ProfileSetting*>& settings,
                                const protocol::Form& form) {
  SettingsWrite write;
  for (const auto& setting : profile::ProfileSettings()) {
    if (setting.information() ||
        std::find(settings.begin(), settings.end(), &setting) == settings.end()) {
      continue;
    }
    profile::HeldSetting h;
    h.setting = &setting;
    for (const auto* c : setting.controls) {
      write.entries.push_back({c, profile::ProfileValue(form, *c)});
      h.entries.push_back(&write.entries.back());
    }
    // A write its own Set refuses is still sent: the outcome line says why,
    // as for the page's "Установить".
    std::string why;
    if (profile::CheckSetting(h, form, why) != profile::Check::kWrite) {
      for (const auto* c : setting.controls) h.sent.insert(c->id);
    }
    write.held.push_back(std::move(h));
  }
  return write;
}

std::string ResultLogLine(const profile::SettingWritten& written) {
  const auto& h = *written.held;
  const std::string keys = profile::KeyList(h.controls());
  const std::string set = std::string(h.setting->set->name);
  switch (written.verdict) {
    case Verdict::kTook:
      return keys + ": took.\r\n";
    case Verdict::kTookUnanswered:
      return set + " failed (" + profile::OutcomeWords(written.set) +
             "), took (its acknowledgement was lost): " + keys + "\r\n";
    case Verdict::kDidNotTake: {
      std::string lines;
      for (const auto& line : written.notTaken) lines += "did not take: " + line + "\r\n";
      return lines;
    }
    case Verdict::kFailed:
      return set + " failed (" + profile::OutcomeWords(written.set) + "), not written: " + keys +
             "\r\n";
    case Verdict::kNotVerified:
      return std::string(h.setting->get->name) + " failed, not verified: " + keys + "\r\n";
    case Verdict::kNotRun:
      return "not written, the pass was cancelled: " + keys + "\r\n";
  }
  return {};
}

QString ResultText(const profile::SettingWritten& written) {
  switch (written.verdict) {
    case Verdict::kTook:
    case Verdict::kTookUnanswered:
      return QCoreApplication::translate("SettingsWrite", "записано");
    case Verdict::kDidNotTake:
      return QCoreApplication::translate("SettingsWrite", "не принято: %1")
          .arg(Qs(JoinedLines(written.notTaken)));
    case Verdict::kFailed:
      return QCoreApplication::translate("SettingsWrite", "ошибка: %1")
          .arg(Qs(profile::OutcomeWords(written.set)));
    case Verdict::kNotVerified:
      return QCoreApplication::translate("SettingsWrite", "записано, но не прочитано обратно");
    case Verdict::kNotRun:
      return QCoreApplication::translate("SettingsWrite", "не записано: отменено");
  }
  return {};
}

}  // namespace tarvo::ui
