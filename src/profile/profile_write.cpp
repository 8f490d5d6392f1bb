#include "profile/profile_write.h"

#include "profile/profile_values.h"
#include "profile/profile_words.h"
#include "profile/read_back.h"
#include "profile/write_check.h"

namespace tarvo::profile {

using protocol::ControlDefinition;
using protocol::Outcome;

namespace {

// A Set that went out and got no answer that could be read: the device may
// have stored the value or not. Any other failure is the device's refusal,
// or a value that was never sent.
bool AnswerUnseen(Outcome outcome) {
  return outcome == Outcome::kCmdSendingError || outcome == Outcome::kAckFormatError ||
         outcome == Outcome::kDataFormatError;
}

void Fail(ProfileWrite& write, std::string problem) {
  write.failed = true;
  write.problems.push_back({std::move(problem)});
}

// The settings held in part are completed with the device's own values
// first; then every setting is checked as its write would send it.
void CompleteAndCheck(ProfilePlan& plan, WriteSession& session, ProfileWrite& write,
                      const CompletedNotice& completed) {
  std::vector<const ProfileSetting*> partial;
  for (const auto& h : plan.held) {
    if (!h.whole()) partial.push_back(h.setting);
  }
  const auto completions = ReadsFor(partial);
  session.AddSteps(completions.size());
  write.completed = ReadInto(session, completions, write.form);
  if (completed) completed(write.form, write.completed);
  for (const auto& h : plan.held) h.PlaceInto(write.form);

  for (auto& h : plan.held) {
    if (h.whole()) {
      if (h.sent.empty()) continue;  // nothing to give
      write.toWrite.push_back(&h);
      continue;
    }
    if (!ReadSucceeded(write.completed, *h.setting)) {
      session.Say("not written, the rest of its setting could not be read: " +
                  KeyList(h.controls()));
      Fail(write, std::string(h.setting->get->name) + " failed");
      continue;
    }
    std::string why;
    switch (CheckSetting(h, write.form, why)) {
      case Check::kWrite:
        write.toWrite.push_back(&h);
        break;
      case Check::kNothingToGive:
        session.Say("no value to write, left as the device has it: " + KeyList(h.controls()));
        break;
      case Check::kRefused:
        session.Say("not written: " + why);
        write.refused = true;
        write.problems.push_back({"not written: " + why});
        break;
    }
  }
}

}  // namespace

Outcomes ReadInto(WriteSession& session, const std::vector<protocol::OperationCall>& calls,
                  protocol::MemoryForm& form) {
  protocol::AuxDeviceCache auxDevices;
  Outcomes outcomes;
  for (const auto& call : calls) {
    if (session.Stopped()) break;
    outcomes[{call.entry, call.index}] = session.Run(call, form, auxDevices);
  }
  ShowAuxDevicesNotInUse(form, auxDevices);
  return outcomes;
}

std::vector<const ProfileSetting*> ProfileWrite::Meant() const {
  std::vector<const ProfileSetting*> meant;
  for (const auto* h : toWrite) meant.push_back(h->setting);
  return meant;
}

void WriteAndReadBack(ProfilePlan& plan, WriteSession& session, ProfileWrite& write,
                      const CompletedNotice& completed) {
  CompleteAndCheck(plan, session, write, completed);
  // A profile with a problem is written not at all: half of it on the device
  // would be neither the old settings nor the new.
  if (write.refused) return;
  std::vector<const ControlDefinition*> unsent;
  for (const auto* h : write.toWrite) {
    for (const auto* c : h->unsent()) unsent.push_back(c);
  }
  if (!unsent.empty()) {
    session.Say("not sent while their setting is switched off, left as the device has them: " +
                KeyList(unsent));
  }

  session.AddSteps(write.toWrite.size());
  protocol::AuxDeviceCache auxDevices;
  for (const auto* h : write.toWrite) {
    if (session.Stopped()) break;
    const Outcome outcome =
        session.Run({h->setting->set, h->setting->index}, write.form, auxDevices);
    write.sets[{h->setting->set, h->setting->index}] = outcome;
    if (outcome == Outcome::kSuccess) {
      write.written.push_back(h);
    } else if (AnswerUnseen(outcome)) {
      write.unanswered.emplace_back(h, outcome);  // the read-back tells
    } else {
      const std::string failed =
          std::string(h->setting->set->name) + " failed (" + OutcomeWords(outcome) + ")";
      session.Say(failed + ", not written: " + KeyList(h->controls()));
      Fail(write, failed);
    }
  }

  // Read back into a form of its own: what the device holds now.
  std::vector<const ProfileSetting*> writtenSettings;
  for (const auto* h : write.written) writtenSettings.push_back(h->setting);
  for (const auto& [h, outcome] : write.unanswered) writtenSettings.push_back(h->setting);
  const auto readBacks = ReadsFor(writtenSettings);
  session.AddSteps(readBacks.size());
  write.verified = ReadInto(session, readBacks, write.device);
}

bool JudgeReadBack(ProfileWrite& write, WriteSession& session) {
  std::size_t differing = 0;
  for (const auto* h : write.written) {
    if (!ReadSucceeded(write.verified, *h->setting)) {
      session.Say(std::string(h->setting->get->name) +
                  " failed, not verified: " + KeyList(h->controls()));
      Fail(write, std::string(h->setting->get->name) + " failed, not verified");
      continue;
    }
    const auto notTaken = NotTaken(*h, write.device);
    for (const auto& line : notTaken) session.Say("did not take: " + line);
    if (!notTaken.empty()) {
      ++differing;
      write.problems.push_back({std::string(h->setting->set->name) + " did not take"});
    }
  }
  // A Set whose answer was lost may have been stored all the same: what the
  // device holds now says which.
  std::size_t tookUnanswered = 0;
  for (const auto& [h, outcome] : write.unanswered) {
    write.failed = true;
    const std::string said =
        std::string(h->setting->set->name) + " failed (" + OutcomeWords(outcome) + ")";
    if (!ReadSucceeded(write.verified, *h->setting)) {
      session.Say(said + ", could not be read back: " + KeyList(h->controls()));
      write.problems.push_back({said});
      continue;
    }
    const auto notTaken = NotTaken(*h, write.device);
    for (const auto& line : notTaken) session.Say(said + ", did not take: " + line);
    if (notTaken.empty()) {
      session.Say(said + ", took (its acknowledgement was lost): " + KeyList(h->controls()));
      write.problems.push_back({said + ", took"});
      ++tookUnanswered;
    } else {
      write.problems.push_back({said + ", did not take"});
    }
  }
  if (differing > 0) write.failed = true;
  session.Say(std::to_string(write.written.size() + tookUnanswered) + " of " +
              std::to_string(write.toWrite.size()) + " settings written" +
              (differing ? ", " + std::to_string(differing) + " of them did not take" : "") +
              (write.failed ? "" : ", each read back the same"));
  return !write.failed;
}

}  // namespace tarvo::profile
