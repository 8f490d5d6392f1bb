/*
 * Runs the read, write and diff commands. Each parses its words through ParseUsage and checks what
 * it can before the port is opened: the output file for read, the whole profile plan for write and
 * diff. It then opens a DeviceSession, connects, runs its reads or writes and disconnects, and
 * reports each stage to a DeviceRecording. An interrupt is checked after every Close or
 * Disconnect, and Interrupted turns it into the exit status, so an interrupted run prints no
 * profile and no diff.
 */
#include "cli/profile_commands.h"

#include <optional>
#include <ostream>
#include <vector>

#include "cli/device_recording.h"
#include "cli/output_file.h"
#include "cli/profile_plan.h"
#include "cmdline/command_words.h"
#include "profile/profile_file.h"
#include "profile/profile_keys.h"
#include "profile/profile_values.h"
#include "profile/profile_words.h"
#include "profile/read_back.h"
#include "profile/write_plan.h"
#include "sys/atomic_file.h"
#include "sys/shown_text.h"

namespace tarvo::cli {

using profile::Json;
using profile::KeyList;
using profile::MakeProfile;
using profile::Outcomes;
using profile::OutcomeWords;
using profile::ProfileSetting;
using profile::ReadsFor;
using profile::ReadSucceeded;
using profile::SettingOf;
using profile::WritableKeys;
using protocol::ControlDefinition;

namespace {

// The parsed words the three commands share. Only read fills output, and only write and diff fill
// profile.
struct Usage {
  // Never empty once ParseUsage returns a Usage.
  std::string port;
  std::optional<std::string> output;  // read: -o FILE
  std::string profile;                // write, diff: FILE
  // nullopt when --db was not given; handed to DeviceRecording as it is.
  std::optional<std::string> db;      // --db: the device history
};

// The words of read (`takesFile` false) or write and diff; nullopt after
// --help or a usage error, with the status in `status`.
std::optional<Usage> ParseUsage(std::span<const std::string> args, std::string_view command,
                                bool takesFile, std::ostream& out, std::ostream& err,
                                void (*printHelp)(std::ostream&), int& status) {
  cmdline::CommandWords words;
  CLI::Option* port = words.Value("--port");
  // For write and diff the option is not registered at all.
  CLI::Option* output = takesFile ? nullptr : words.Value("-o,--output");
  CLI::Option* db = words.Value("--db");
  std::vector<std::string> files;
  words.Words(files);
  std::optional<std::string> error;
  // The parse error is kept rather than returned, so it is shown in the same form as the checks
  // below.
  if (auto parsed = words.Parse(args); !parsed) error = parsed.error();
  // Help is printed only when the words parsed, and it counts as success. With a parse error the
  // error is shown instead.
  if (!error && words.help()) {
    printHelp(out);
    status = kAllSucceeded;
    return std::nullopt;
  }
  Usage usage;
  if (!error) {
    usage.port = cmdline::CommandWords::LastOf(port).value_or("");
    if (output) usage.output = cmdline::CommandWords::LastOf(output);
    usage.db = cmdline::CommandWords::LastOf(db);
    // An empty port, missing or given as "", is reported as required.
    if (usage.port.empty()) {
      error = "--port PATH is required";
    } else if (takesFile && files.size() != 1) {
      error = files.empty() ? "a profile FILE is required" : "one profile FILE at a time";
    } else if (!takesFile && !files.empty()) {
      error = "unknown argument " + files.front();
    }
  }
  if (error) {
    // The message goes through ShownText, so control characters in a given word cannot act on the
    // terminal.
    err << "tarvoconfig-cli: " << sys::ShownText(*error) << " (see tarvoconfig-cli " << command
        << " --help)\n";
    status = kUsageError;
    return std::nullopt;
  }
  // front() is safe here: for takesFile the checks above let through only a single file.
  if (takesFile) usage.profile = files.front();
  return usage;
}

// Call only when interrupted() is nonzero. The status is 128 plus the signal number: SIGINT (2)
// gives 130 and SIGTERM (15) gives 143.
int Interrupted(DeviceSession& session) {
  session.Say("interrupted");
  return 128 + session.interrupted();
}

}  // namespace

void PrintReadHelp(std::ostream& out) {
  out << "usage: tarvoconfig-cli read --port PATH [-o FILE]\n"
         "\n"
         "Connects to the device on PATH, reads every setting as the window's\n"
         "\"Считать настройки\" does, disconnects, and writes the settings as a profile:\n"
         "to FILE (whole or not at all), or to standard output. The log goes to\n"
         "standard error, with a progress bar when that is a terminal.\n"
         "\n"
         "  --port PATH       the serial port (a device, or a simulator's pseudo-terminal)\n"
         "  -o, --output FILE write the profile to FILE rather than standard output\n"
         "\n"
         "A setting that could not be read is left out of the profile and named.\n"
         "Exit status: 0 when every setting was read, 1 when Connect or any read failed,\n"
         "2 on a usage error or a port that cannot be opened, 130 or 143 after SIGINT or\n"
         "SIGTERM (then no profile is written).\n";
}

void PrintWriteHelp(std::ostream& out) {
  out << "usage: tarvoconfig-cli write --port PATH FILE\n"
         "\n"
         "Checks the profile FILE, connects to the device on PATH, writes the settings\n"
         "the profile holds in the order of the window's \"Загрузить настройки\", reads\n"
         "each of them back and compares it with the profile, then disconnects. Every\n"
         "setting that was not written or did not take is named on standard error.\n"
         "\n"
         "A profile may hold only some keys: only those settings are written, the\n"
         "others keep the device's values (a setting held in part is completed from\n"
         "the device first). Read-only values (IMEI, IMSI, device ID, XNB ID) are\n"
         "information and never written; a setting whose keys all have no value is\n"
         "left alone. An unknown key, a wrong type or a value the device would refuse\n"
         "stops the command before anything is sent.\n"
         "\n"
         "Exit status: 0 when every setting was written and read back the same, 1 when\n"
         "Connect or any operation failed or any setting differs, 2 on a usage error, a\n"
         "bad profile or a port that cannot be opened, 130 or 143 after SIGINT or SIGTERM.\n";
}

void PrintDiffHelp(std::ostream& out) {
  out << "usage: tarvoconfig-cli diff --port PATH FILE\n"
         "\n"
         "Connects to the device on PATH, reads the settings the profile FILE holds,\n"
         "disconnects, and prints each setting whose value differs, one a line:\n"
         "\n"
         "  KEY: DEVICE VALUE \xE2\x86\x92 PROFILE VALUE\n"
         "\n"
         "Values are written as in the profile (\"text\", 5, true, null). A setting that\n"
         "could not be read shows (not read) as its device value. Read-only values are\n"
         "information and not compared.\n"
         "\n"
         "Exit status: 0 when none differs, 1 when any differs or Connect or a read\n"
         "failed, 2 on a usage error, a bad profile or a port that cannot be opened,\n"
         "130 or 143 after SIGINT or SIGTERM.\n";
}

int ReadCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                const SessionOptions& options) {
  // Only a nullopt from ParseUsage sets status, so this starting value is not what is returned.
  int status = kUsageError;
  const auto usage = ParseUsage(args, "read", false, out, err, PrintReadHelp, status);
  if (!usage) return status;
  if (usage->output) {
    // The file is checked before the port is opened, so a place the profile cannot go stops the
    // command with nothing sent.
    if (auto problem = CannotWrite(*usage->output)) {
      err << "tarvoconfig-cli: " << sys::ShownText(*problem) << "\n";
      return kUsageError;
    }
  }
  const auto reads = protocol::ReadAllSequence();
  // The progress steps are the number of reads plus 2.
  DeviceSession session(err, options, reads.size() + 2);
  // The recording is made only after the port opens, so a port that cannot be opened leaves
  // nothing recorded.
  if (!session.Open(usage->port)) return kUsageError;
  DeviceRecording recording(usage->db, usage->port, err);
  const bool connected = session.Connect();
  recording.Connected(connected);
  // After a failed Connect the port is closed, not disconnected. An interrupt is checked first, so
  // it wins over the "Connect failed" message.
  if (!connected) {
    session.Close();
    if (session.interrupted() != 0) return Interrupted(session);
    session.Say("Connect failed; nothing was read");
    return kSomeFailed;
  }
  protocol::MemoryForm form;
  // Every read of the full sequence runs into a fresh form, and the outcomes tell which settings
  // were read.
  const Outcomes outcomes = ReadInto(session, {reads.begin(), reads.end()}, form);
  session.Disconnect();
  // The read is recorded before the interrupt check, so even an interrupted read is recorded.
  recording.ProfileRead(form, outcomes);
  if (session.interrupted() != 0) return Interrupted(session);

  std::vector<const ControlDefinition*> unread;
  // MakeProfile asks the predicate about each control. Only controls whose setting was read go
  // into the profile, and the rest are collected to be named once.
  const Json profile = MakeProfile(form, [&](const ControlDefinition& c) {
    const bool read = ReadSucceeded(outcomes, *SettingOf(c));
    if (!read) unread.push_back(&c);
    return read;
  });
  if (!unread.empty()) session.Say("not read, so left out of the profile: " + KeyList(unread));
  const std::string text = profile::ProfileText(profile);
  if (usage->output) {
    // The file is replaced whole or not at all. A failure here returns 2, although the device was
    // read.
    if (auto written = sys::WriteFileAtomically(*usage->output, text); !written) {
      session.Say(written.error());
      return kUsageError;
    }
  } else if (!(out << text << std::flush)) {
    session.Say("cannot write the profile to standard output");
    return kUsageError;
  }
  // A profile with some settings left out is still written, but the status is 1.
  return unread.empty() ? kAllSucceeded : kSomeFailed;
}

int WriteCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                 const SessionOptions& options) {
  int status = kUsageError;
  const auto usage = ParseUsage(args, "write", true, out, err, PrintWriteHelp, status);
  if (!usage) return status;
  // Everything the profile says is checked before the port is opened.
  auto plan = PlanProfile(usage->profile, err);
  // PlanProfile has already named every problem on the error stream.
  if (!plan) return kUsageError;

  // The session starts with 2 progress steps.
  DeviceSession session(err, options, 2);
  if (!session.Open(usage->port)) return kUsageError;
  DeviceRecording recording(usage->db, usage->port, err);
  // These notes come before Connect, so they stand above the device's log.
  if (!plan->information.empty()) {
    session.Say("information, not written: " + KeyList(plan->information));
  }
  if (!plan->nothingToGive.empty()) {
    session.Say("no value to write, left as the device has it: " + KeyList(plan->nothingToGive));
  }
  // Printed only when the profile holds fewer keys than can be written.
  if (plan->heldKeys < WritableKeys()) {
    session.Say("the profile holds " + std::to_string(plan->heldKeys) + " of " +
                std::to_string(WritableKeys()) +
                " keys: only those are written, the others keep the device's values");
  }
  const bool connected = session.Connect();
  recording.Connected(connected);
  // Handled as in ReadCommand: close, check for an interrupt, then report the failure as status 1.
  if (!connected) {
    session.Close();
    if (session.interrupted() != 0) return Interrupted(session);
    session.Say("Connect failed; nothing was written");
    return kSomeFailed;
  }
  // SessionWrite lets the profile write run its operations, stop checks and log lines on this
  // session.
  SessionWrite writeSession(session);
  profile::ProfileWrite write;
  // The callback records each read the write runs along the way, with the form and the outcomes it
  // completed.
  profile::WriteAndReadBack(*plan, writeSession, write,
                            [&](const protocol::Form& form, const Outcomes& completed) {
                              recording.Reads(form, completed);
                            });
  // A refused plan sends no settings and is not recorded as a profile write.
  if (write.refused) {
    session.Disconnect();
    if (session.interrupted() != 0) return Interrupted(session);
    session.Say("nothing was written: the profile does not fit the device's settings");
    return kSomeFailed;
  }
  session.Disconnect();
  // Recorded before the interrupt check, so a write cut short by a signal is still recorded with
  // what it sent and verified.
  recording.ProfileWrite(write.Meant(), write.sets, write.device, write.verified);
  if (session.interrupted() != 0) return Interrupted(session);
  // The status is 0 only when JudgeReadBack accepts every setting's read-back.
  return profile::JudgeReadBack(write, writeSession) ? kAllSucceeded : kSomeFailed;
}

int DiffCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                const SessionOptions& options) {
  int status = kUsageError;
  const auto usage = ParseUsage(args, "diff", true, out, err, PrintDiffHelp, status);
  if (!usage) return status;
  auto plan = PlanProfile(usage->profile, err);
  if (!plan) return kUsageError;
  std::vector<const ProfileSetting*> settings;
  // Only the settings the profile holds are read, and ReadsFor turns them into the reads they
  // need.
  for (const auto& h : plan->held) settings.push_back(h.setting);
  const auto reads = ReadsFor(settings);

  DeviceSession session(err, options, reads.size() + 2);
  if (!session.Open(usage->port)) return kUsageError;
  DeviceRecording recording(usage->db, usage->port, err);
  const bool connected = session.Connect();
  recording.Connected(connected);
  if (!connected) {
    session.Close();
    if (session.interrupted() != 0) return Interrupted(session);
    session.Say("Connect failed; nothing was compared");
    return kSomeFailed;
  }
  // The device's values go into their own form, to be compared with the plan's.
  protocol::MemoryForm device;
  const Outcomes outcomes = ReadInto(session, reads, device);
  session.Disconnect();
  // An interrupted read prints no comparison, not even in part.
  if (session.interrupted() != 0) return Interrupted(session);

  // A difference counts when a write of the profile would send the value; one
  // it would leave out is shown with the reason.
  bool differs = false;
  // Each held setting is compared, read or not. An unread one is passed with read false, so its
  // lines can say it was not read.
  for (auto& h : plan->held) {
    const bool read = ReadSucceeded(outcomes, *h.setting);
    for (const auto& line : profile::DiffSetting(h, device, read)) {
      out << line.text << "\n";
      differs = differs || line.differs;
    }
  }
  // One flush after all lines, then a single check of the stream: any failed write returns 2.
  out.flush();
  if (!out) {
    session.Say("cannot write to standard output");
    return kUsageError;
  }
  // Status 1 when any counted difference was printed, else 0.
  return differs ? kSomeFailed : kAllSucceeded;
}

}  // namespace tarvo::cli
