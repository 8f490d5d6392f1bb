#include "profile/write_check.h"

#include "link/device_link.h"
#include "link/serial_channel.h"
#include "profile/profile_words.h"
#include "protocol/aux_device_cache.h"
#include "protocol/device_text.h"
#include "protocol/memory_form.h"

namespace tarvo::profile {
namespace {

using protocol::ControlDefinition;
using protocol::ControlKind;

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

// The controls an operation reads, noted as it reads them; its log lines
// go nowhere.
class ReadRecorder : public protocol::Form {
 public:
  ReadRecorder(protocol::Form& inner, std::set<protocol::ControlId>& read)
      : inner_(inner), read_(read) {}
  std::string Text(protocol::ControlId id) const override {
    read_.insert(id);
    return inner_.Text(id);
  }
  void SetText(protocol::ControlId id, std::string_view text) override { inner_.SetText(id, text); }
  bool IsChecked(protocol::ControlId id) const override {
    read_.insert(id);
    return inner_.IsChecked(id);
  }
  void SetChecked(protocol::ControlId id, bool checked) override { inner_.SetChecked(id, checked); }
  int Selection(protocol::ControlId id) const override {
    read_.insert(id);
    return inner_.Selection(id);
  }
  bool Select(protocol::ControlId id, int row) override { return inner_.Select(id, row); }
  void AppendLog(std::string_view) override {}

 private:
  protocol::Form& inner_;
  std::set<protocol::ControlId>& read_;
};

}  // namespace

WriteCheck CheckWrite(const ProfileSetting& setting, const protocol::Form& form) {
  WriteCheck check;
  if (!setting.set) return check;
  // A copy of the setting's values in a form of its own, and a port that was
  // never opened: the operation checks its values as it always does, and an
  // exchange fails at once, before a byte could go anywhere.
  protocol::MemoryForm scratch;
  for (const ControlDefinition* control : setting.controls) CopyControl(form, scratch, *control);
  ReadRecorder recorder(scratch, check.sent);
  link::SerialChannel closed;
  link::DeviceLink link(closed);
  protocol::AuxDeviceCache cache;
  protocol::OperationContext ctx{link, recorder, cache};
  ctx.onReadCut = [&check, &setting](protocol::ControlId id, std::string_view taken) {
    const ControlDefinition* control = protocol::FindControl(id);
    check.refusal = std::string(setting.set->name) + " would send only the first " +
                    std::to_string(protocol::CharCount(taken)) + " characters of " +
                    std::string(control ? control->key : "a field");
  };
  const protocol::Outcome outcome = setting.set->run(ctx, setting.index);
  if (outcome != protocol::Outcome::kCmdSendingError) {
    check.refusal =
        std::string(setting.set->name) + " would end with \"" + OutcomeWords(outcome) + "\"";
  }
  return check;
}

}  // namespace tarvo::profile
