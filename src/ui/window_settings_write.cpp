// The window's writes of chosen settings with read-back ("Записать
// изменённые", the comparison's "Записать выбранные") and the read of the
// device beside the controls that the comparison starts with.
#include <QMessageBox>

#include "profile/profile_values.h"
#include "profile/profile_words.h"
#include "ui/compare_dialog.h"
#include "ui/control_snapshot.h"
#include "ui/input_places.h"
#include "ui/main_window.h"
#include "ui/settings_write.h"
#include "ui/window_history.h"

namespace tarvo::ui {
namespace {

// The write of chosen settings as it runs on the worker: each operation on
// the profile library's forms, its lines in the window's log, its progress on
// the busy strip.
class WindowWriteSession : public profile::WriteSession {
 public:
  WindowWriteSession(protocol::OperationContext& ctx, std::function<void()> step)
      : ctx_(ctx), step_(std::move(step)) {}

  protocol::Outcome Run(const protocol::OperationCall& call, protocol::MemoryForm& form,
                        protocol::AuxDeviceCache& auxDevices) override {
    step_();
    form.OnLog([this](std::string_view text) { ctx_.form.AppendLog(text); });
    protocol::OperationContext on{ctx_.link, form, auxDevices, ctx_.replyTimeoutMs};
    const protocol::Outcome outcome = call.entry->run(on, call.index);
    form.OnLog({});
    return outcome;
  }
  bool Stopped() const override { return ctx_.link.channel().CancelRequested(); }
  void Say(std::string_view line) override { ctx_.form.AppendLog(std::string(line) + "\r\n"); }

 private:
  protocol::OperationContext& ctx_;
  std::function<void()> step_;
};

}  // namespace

bool MainWindow::WriteSettings(const std::vector<const profile::ProfileSetting*>& settings,
                               ChosenWrite kind, WriteDone done) {
  if (busy() || settings.empty()) return false;
  const protocol::MemoryForm written = ControlSnapshot(controls_);
  auto planned = PlanSettingsWrite(settings, written);
  if (!planned) {
    if (done) done({}, planned.error());
    return true;
  }
  auto plan = std::make_shared<profile::ProfilePlan>(std::move(*planned));
  auto write = std::make_shared<profile::ProfileWrite>();
  // A Set and a read-back for each setting, at most.
  const int steps = static_cast<int>(plan->held.size() * 2);
  return RunPassOperation(
      [this, plan, write](protocol::OperationContext& ctx) {
        int step = 0;
        WindowWriteSession session(
            ctx, [this, &step] { form_.Post([this, n = ++step] { busyStrip_->StepPass(n); }); });
        profile::WriteAndReadBack(*plan, session, *write);
        if (write->refused) return;
        // Each setting that took is named too, before the library names the
        // ones that did not and counts them all.
        std::size_t took = 0;
        std::vector<const protocol::ControlDefinition*> rest;
        for (const auto& result : ResultsOf(*plan, *write)) {
          if (result.verdict == Verdict::kTook) {
            session.Say("took: " + profile::KeyList(result.held->controls()));
          }
          if (result.took()) {
            ++took;
          } else {
            for (const auto* c : result.held->controls()) rest.push_back(c);
          }
        }
        // "Отмена" left the rest unwritten or unread: nothing failed there.
        if (session.Stopped() && !rest.empty()) {
          session.Say("cancelled, " + std::to_string(took) + " of " +
                      std::to_string(plan->held.size()) +
                      " settings written; not written or not verified: " + profile::KeyList(rest));
          return;
        }
        profile::JudgeReadBack(*write, session);
      },
      steps,
      [this, plan, write, written, kind, done = std::move(done)] {
        const WriteResults results = ResultsOf(*plan, *write);
        TakeWriteResults(results, written, write->device);
        // A write that sent nothing (refused, or cancelled before its first
        // Set) did nothing to the device worth recording.
        if (history_ && !write->sets.empty()) {
          RecordWrite(kind, *write);
          ShowHistoryStatus();
        }
        ShowChanges();
        if (!done) return;
        if (write->refused) {
          std::vector<std::string> problems;
          for (const auto& problem : write->problems) problems.push_back(problem.text);
          done({}, problems);
        } else {
          done(results, {});
        }
      });
}

void MainWindow::RecordWrite(ChosenWrite kind, const profile::ProfileWrite& write) {
  history_->SettingsWritten(portName_, kind, write.Meant(), write.sets, write.device,
                            write.verified);
}

void MainWindow::TakeWriteResults(const WriteResults& results, const protocol::MemoryForm& written,
                                  const protocol::MemoryForm& device) {
  for (const auto& result : results) {
    const auto& h = *result.held;
    if (result.took()) {
      deviceValues_.Remember(*h.setting, written, h.sent);
    } else if (result.verdict == Verdict::kDidNotTake) {
      // The read-back says what the device holds now.
      deviceValues_.Remember(*h.setting, device, h.sent);
    }
  }
}

void MainWindow::WriteChanged() {
  const auto settings = changed_;
  WriteSettings(settings, ChosenWrite::kChanged,
                [this](const WriteResults& results, const std::vector<std::string>& problems) {
                  QStringList lines;
                  std::size_t took = 0;
                  for (const auto& result : results) {
                    took += result.took() ? 1 : 0;
                    const auto* place = PlaceOf(result.held->setting->controls.front()->id);
                    const QString name = place ? PlaceText(*place)
                                               : QString::fromStdString(std::string(
                                                     result.held->setting->controls.front()->key));
                    lines << name + QStringLiteral(": ") + ResultText(result);
                  }
                  for (const auto& problem : problems) lines << QString::fromStdString(problem);
                  const bool all = problems.empty() && took == results.size();
                  const QString text =
                      problems.empty() ? tr("Записано: %1 из %2").arg(took).arg(results.size())
                                       : tr("Ничего не записано: настройки не подходят устройству");
                  // Once the write has fully ended, so that the window is idle (input,
                  // cursor, device changes, a close asked for) while the box is open.
                  QMetaObject::invokeMethod(
                      this,
                      [this, all, text, details = lines.join('\n')] {
                        QMessageBox box(all ? QMessageBox::Information : QMessageBox::Warning,
                                        tr("Записать изменённые"), text, QMessageBox::Ok, this);
                        box.setObjectName(QStringLiteral("writeChangedResult"));
                        box.setInformativeText(details);
                        box.exec();
                      },
                      Qt::QueuedConnection);
                });
}

bool MainWindow::ReadDevice(std::shared_ptr<protocol::MemoryForm> device,
                            std::function<void(const std::vector<protocol::Outcome>&)> done) {
  const auto sequence = protocol::ReadAllSequence();
  auto outcomes = std::make_shared<std::vector<protocol::Outcome>>();
  return RunPassOperation(
      [this, sequence, device, outcomes](protocol::OperationContext& ctx) {
        protocol::AuxDeviceCache readCache;
        device->OnLog([&ctx](std::string_view text) { ctx.form.AppendLog(text); });
        protocol::OperationContext reading{ctx.link, *device, readCache, ctx.replyTimeoutMs};
        for (std::size_t i = 0; i < sequence.size(); ++i) {
          form_.Post([this, i] { busyStrip_->StepPass(static_cast<int>(i) + 1); });
          outcomes->push_back(sequence[i].entry->run(reading, sequence[i].index));
          if (ctx.link.channel().CancelRequested()) break;
        }
        profile::ShowAuxDevicesNotInUse(*device, readCache);
        device->OnLog({});
      },
      static_cast<int>(sequence.size()),
      [this, sequence, device, outcomes, done = std::move(done)] {
        if (history_) {
          history_->Pass(portName_, protocol::kReadAllSettings, sequence, *outcomes, *device);
          ShowHistoryStatus();
        }
        if (done) done(*outcomes);
      });
}

void MainWindow::CompareWithDevice() {
  auto device = std::make_shared<protocol::MemoryForm>();
  ReadDevice(device, [this, device](const std::vector<protocol::Outcome>& outcomes) {
    // Once the read has fully ended, so that the window is idle while the
    // dialog is open.
    QMetaObject::invokeMethod(
        this,
        [this, device, outcomes] {
          if (outcomes.size() < protocol::ReadAllSequence().size()) return;  // cancelled
          CompareDialog::Run(*this, *device, outcomes);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace tarvo::ui
