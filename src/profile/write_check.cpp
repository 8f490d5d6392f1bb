/*
 * Finds what a setting's Set would send by building its request against a scratch copy of the
 * setting's own controls, through a recording form that notes each control the build reads;
 * nothing goes to the device. A read the builder cuts short, or a failed build, becomes the
 * refusal text. The recorded reads become `sent` in every case.
 */
#include "profile/write_check.h"

#include "profile/profile_words.h"
#include "protocol/device_text.h"
#include "protocol/memory_form.h"
#include "protocol/recording_form.h"
#include "protocol/setting_row.h"

namespace tarvo::profile {
namespace {

using protocol::ControlDefinition;
using protocol::ControlKind;

// A kind outside these three copies nothing.
void CopyControl(const protocol::Form& from, protocol::Form& to, const ControlDefinition& control) {
  switch (control.kind) {
    case ControlKind::kCheckbox:
      to.SetChecked(control.id, from.IsChecked(control.id));
      return;
    case ControlKind::kList:
      to.Select(control.id, from.Selection(control.id));
      return;
    case ControlKind::kEdit:
      to.SetText(control.id, from.Text(control.id));
      return;
  }
}

}  // namespace

WriteCheck CheckWrite(const ProfileSetting& setting, const protocol::Form& form) {
  WriteCheck check;
  // Without a Set operation or a matching row, refusal stays nullopt and `sent` empty, so
  // CheckSetting returns kWrite with nothing sent.
  if (!setting.set) return check;
  const protocol::SettingRow* row = protocol::FindSettingByOperation(setting.set->name);
  if (!row) return check;
  // The first half of the Set alone, on a copy of the setting's values: what
  // it reads is what it sends, and nothing goes anywhere.
  protocol::MemoryForm scratch;
  // Only the setting's own controls are copied, so the build sees nothing else of `form`.
  for (const ControlDefinition* control : setting.controls) CopyControl(form, scratch, *control);
  protocol::RecordingForm recorder(scratch);
  // Each cut notice overwrites the refusal, and a failed build below overwrites it again.
  const protocol::ReadCutNotice onReadCut = [&check, &setting](protocol::ControlId id,
                                                               std::string_view taken) {
    const ControlDefinition* control = protocol::FindControl(id);
    check.refusal = std::string(setting.set->name) + " would send only the first " +
                    std::to_string(protocol::CharCount(taken)) + " characters of " +
                    std::string(control ? control->key : "a field");
  };
  const auto built = protocol::BuildSetRequest({recorder, onReadCut}, *row, setting.index);
  if (!built) {
    check.refusal =
        std::string(setting.set->name) + " would end with \"" + OutcomeWords(built.error()) + "\"";
  }
  // Filled even on refusal; CheckSetting clears it then.
  check.sent.insert(recorder.reads().begin(), recorder.reads().end());
  return check;
}

}  // namespace tarvo::profile
