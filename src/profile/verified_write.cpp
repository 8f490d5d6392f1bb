/*
 * Sends the Set of each setting in order through the caller's hooks, then runs only the bulk reads
 * needed by settings whose Set succeeded or lost its answer, into the separate device form. Each
 * such setting is then graded with NotTaken. `stopped` is asked before every Set and every read,
 * so a stop leaves later settings kNotRun and unread ones kNotVerified.
 */
#include "profile/verified_write.h"

#include "profile/read_back.h"

namespace tarvo::profile {

using protocol::Outcome;

bool AnswerUnseen(Outcome outcome) {
  return outcome == Outcome::kCmdSendingError || outcome == Outcome::kAckFormatError ||
         outcome == Outcome::kDataFormatError;
}

WriteReport WriteAndReadBack(const std::vector<const HeldSetting*>& toWrite, protocol::Form& form,
                             protocol::MemoryForm& device, const WriteHooks& hooks) {
  WriteReport report;
  std::vector<const ProfileSetting*> readBack;
  for (const auto* h : toWrite) {
    SettingWritten written{h, Outcome::kNone, Verdict::kNotRun, {}};
    if (!hooks.stopped()) {
      const protocol::OperationCall call{h->setting->set, h->setting->index};
      written.set = hooks.run(call, form);
      report.sets[{call.entry, call.index}] = written.set;
      // A lost answer is still read back, since the device may have stored the value.
      if (written.set == Outcome::kSuccess || AnswerUnseen(written.set)) {
        readBack.push_back(h->setting);
        written.verdict = Verdict::kNotVerified;  // until its read-back says otherwise
      } else {
        written.verdict = Verdict::kFailed;
      }
    }
    report.settings.push_back(std::move(written));
  }
  const auto reads = ReadsFor(readBack);
  if (hooks.readsAhead) hooks.readsAhead(reads.size());
  for (const auto& call : reads) {
    // Reads skipped here are absent from `verified`, so ReadSucceeded fails for their settings and
    // they stay kNotVerified.
    if (hooks.stopped()) break;
    report.verified[{call.entry, call.index}] = hooks.run(call, device);
  }
  if (hooks.readsDone) hooks.readsDone();
  for (auto& written : report.settings) {
    if (written.verdict != Verdict::kNotVerified) continue;
    if (!ReadSucceeded(report.verified, *written.held->setting)) continue;
    written.notTaken = NotTaken(*written.held, device);
    if (!written.notTaken.empty()) {
      written.verdict = Verdict::kDidNotTake;
    } else {
      // An empty notTaken after a lost answer gives kTookUnanswered; after kSuccess it gives
      // kTook.
      written.verdict =
          written.set == Outcome::kSuccess ? Verdict::kTook : Verdict::kTookUnanswered;
    }
  }
  return report;
}

}  // namespace tarvo::profile
