#include "cli/profile_commands.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <vector>

#include "cli/command_words.h"
#include "cli/output_file.h"
#include "cli/profile.h"
#include "sys/atomic_file.h"

namespace tarvo::cli {
namespace {

using protocol::ControlDefinition;
using protocol::OperationCall;
using protocol::Outcome;

constexpr std::string_view kArrow = " \xE2\x86\x92 ";  // " → "

struct Usage {
  std::string port;
  std::optional<std::string> output;  // read: -o FILE
  std::string profile;                // write, diff: FILE
};

// The words of read (`takesFile` false) or write and diff; nullopt after
// --help or a usage error, with the status in `status`.
std::optional<Usage> ParseUsage(std::span<const std::string> args, std::string_view command,
                                bool takesFile, std::ostream& out, std::ostream& err,
                                void (*printHelp)(std::ostream&), int& status) {
  CommandWords words;
  CLI::Option* port = words.Value("--port");
  CLI::Option* output = takesFile ? nullptr : words.Value("-o,--output");
  std::vector<std::string> files;
  words.Words(files);
  std::optional<std::string> error = words.Parse(args);
  if (!error && words.help()) {
    printHelp(out);
    status = kAllSucceeded;
    return std::nullopt;
  }
  Usage usage;
  if (!error) {
    usage.port = CommandWords::LastOf(port).value_or("");
    if (output) usage.output = CommandWords::LastOf(output);
    if (usage.port.empty()) {
      error = "--port PATH is required";
    } else if (takesFile && files.size() != 1) {
      error = files.empty() ? "a profile FILE is required" : "one profile FILE at a time";
    } else if (!takesFile && !files.empty()) {
      error = "unknown argument " + files.front();
    }
  }
  if (error) {
    err << "tarvoconfig-cli: " << *error << " (see tarvoconfig-cli " << command << " --help)\n";
    status = kUsageError;
    return std::nullopt;
  }
  if (takesFile) usage.profile = files.front();
  return usage;
}

// Reads and checks a profile; nullopt after naming every problem.
std::optional<LoadedProfile> LoadProfile(const std::string& path, std::ostream& err) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err << "tarvoconfig-cli: cannot read " << path << ": " << std::strerror(errno) << "\n";
    return std::nullopt;
  }
  const std::string text(std::istreambuf_iterator<char>(in), {});
  LoadedProfile loaded = ParseProfile(text);
  for (const auto& problem : loaded.problems) {
    err << "tarvoconfig-cli: " << path << ": ";
    if (!problem.key.empty()) err << problem.key << ": ";
    err << problem.reason << "\n";
  }
  if (!loaded.problems.empty()) return std::nullopt;
  return loaded;
}

// The outcome of each read, by operation and index.
using Outcomes = std::map<std::pair<const protocol::OperationEntry*, int>, Outcome>;

bool ReadSucceeded(const Outcomes& outcomes, const ProfileSetting& setting) {
  const auto it = outcomes.find({setting.get, setting.index});
  return it != outcomes.end() && it->second == Outcome::kSuccess;
}

// The reads that bring `settings` back, each once, in the order of the bulk
// read.
std::vector<OperationCall> ReadsFor(const std::vector<const ProfileSetting*>& settings) {
  std::vector<OperationCall> calls;
  for (const auto& call : protocol::ReadAllSequence()) {
    const bool wanted = std::any_of(settings.begin(), settings.end(), [&](const auto* s) {
      return s->get == call.entry && s->index == call.index;
    });
    if (wanted) calls.push_back(call);
  }
  return calls;
}

// Runs the reads into `form`; a paired device not in use is shown as well.
Outcomes ReadInto(DeviceSession& session, const std::vector<OperationCall>& calls,
                  protocol::MemoryForm& form) {
  protocol::AuxDeviceCache auxDevices;
  Outcomes outcomes;
  for (const auto& call : calls) {
    if (session.interrupted() != 0) break;
    outcomes[{call.entry, call.index}] = session.Run(call, form, auxDevices);
  }
  ShowAuxDevicesNotInUse(form, auxDevices);
  return outcomes;
}

std::string KeyList(const std::vector<const ControlDefinition*>& controls) {
  std::string text;
  for (const auto* control : controls) {
    if (!text.empty()) text += ", ";
    text += control->key;
  }
  return text;
}

int Interrupted(DeviceSession& session) {
  session.Say("interrupted");
  return 128 + session.interrupted();
}

// What a profile asks of one setting: the keys it holds, with their values.
struct HeldSetting {
  const ProfileSetting* setting = nullptr;
  std::vector<const ProfileEntry*> entries;
  // The controls its write sends, once checked.
  std::set<protocol::ControlId> sent;

  bool whole() const { return entries.size() == setting->controls.size(); }
  bool nothingToGive() const {
    return std::all_of(entries.begin(), entries.end(),
                       [](const ProfileEntry* e) { return IsNoValue(e->value); });
  }
  std::vector<const ControlDefinition*> controls() const {
    std::vector<const ControlDefinition*> held;
    for (const auto* e : entries) held.push_back(e->control);
    return held;
  }
  // Held values its write leaves out, as a switched-off event does its times.
  std::vector<const ControlDefinition*> unsent() const {
    std::vector<const ControlDefinition*> left;
    for (const auto* e : entries) {
      if (!sent.contains(e->control->id)) left.push_back(e->control);
    }
    return left;
  }
  void PlaceInto(protocol::Form& form) const {
    for (const auto* e : entries) PlaceValue(form, *e->control, e->value);
  }
};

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
    if (!h.entries.empty()) held.push_back(std::move(h));
  }
  return held;
}

std::size_t WritableKeys() {
  std::size_t count = 0;
  for (const auto& setting : ProfileSettings()) {
    if (!setting.information()) count += setting.controls.size();
  }
  return count;
}

enum class Check { kWrite, kNothingToGive, kRefused };

// Whether the setting, as the form holds it, can be written, and what its
// write sends; a setting whose keys all say "no value" is left alone rather
// than refused.
Check CheckSetting(HeldSetting& held, const protocol::Form& form, std::string& why) {
  const WriteCheck check = CheckWrite(*held.setting, form);
  held.sent = check.sent;
  if (!check.refusal) return Check::kWrite;
  held.sent.clear();
  if (held.nothingToGive()) return Check::kNothingToGive;
  std::vector<const ControlDefinition*> empty;
  for (const auto* c : held.setting->controls) {
    if (IsNoValue(ProfileValue(form, *c))) empty.push_back(c);
  }
  why = empty.empty() ? KeyList(held.controls()) + ": " + *check.refusal
                      : KeyList(empty) + ": no value, and " + *check.refusal;
  return Check::kRefused;
}

// A profile as checked before the port is opened.
struct ProfilePlan {
  LoadedProfile profile;
  std::vector<HeldSetting> held;  // in the order of the bulk write
  std::vector<const ControlDefinition*> information;
  std::vector<const ControlDefinition*> nothingToGive;
  std::size_t heldKeys = 0;
};

// Loads the profile and checks each setting it holds whole as its write
// would; one it holds in part can be checked only once the device has
// completed it. nullopt after naming every problem.
std::optional<ProfilePlan> PlanProfile(const std::string& path, std::ostream& err) {
  auto loaded = LoadProfile(path, err);
  if (!loaded) return std::nullopt;
  std::optional<ProfilePlan> plan(ProfilePlan{std::move(*loaded), {}, {}, {}, 0});
  plan->held = HeldSettings(plan->profile, plan->information);
  protocol::MemoryForm form;
  bool refused = false;
  for (auto& h : plan->held) {
    plan->heldKeys += h.entries.size();
    if (!h.whole()) continue;
    h.PlaceInto(form);
    std::string why;
    switch (CheckSetting(h, form, why)) {
      case Check::kWrite:
        break;
      case Check::kNothingToGive:
        for (const auto* c : h.controls()) plan->nothingToGive.push_back(c);
        break;
      case Check::kRefused:
        err << "tarvoconfig-cli: " << path << ": " << why << "\n";
        refused = true;
        break;
    }
  }
  if (refused) return std::nullopt;
  return plan;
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
  int status = kUsageError;
  const auto usage = ParseUsage(args, "read", false, out, err, PrintReadHelp, status);
  if (!usage) return status;
  if (usage->output) {
    if (auto problem = CannotWrite(*usage->output)) {
      err << "tarvoconfig-cli: " << *problem << "\n";
      return kUsageError;
    }
  }
  const auto reads = protocol::ReadAllSequence();
  DeviceSession session(err, options, reads.size() + 2);
  if (!session.Open(usage->port)) return kUsageError;
  if (!session.Connect()) {
    session.Close();
    if (session.interrupted() != 0) return Interrupted(session);
    session.Say("Connect failed; nothing was read");
    return kSomeFailed;
  }
  protocol::MemoryForm form;
  const Outcomes outcomes = ReadInto(session, {reads.begin(), reads.end()}, form);
  session.Disconnect();
  if (session.interrupted() != 0) return Interrupted(session);

  std::vector<const ControlDefinition*> unread;
  const Json profile = MakeProfile(form, [&](const ControlDefinition& c) {
    const bool read = ReadSucceeded(outcomes, *SettingOf(c));
    if (!read) unread.push_back(&c);
    return read;
  });
  if (!unread.empty()) session.Say("not read, so left out of the profile: " + KeyList(unread));
  const std::string text = profile.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  if (usage->output) {
    std::string error;
    if (!sys::WriteFileAtomically(*usage->output, text, error)) {
      session.Say(error);
      return kUsageError;
    }
  } else if (!(out << text << std::flush)) {
    session.Say("cannot write the profile to standard output");
    return kUsageError;
  }
  return unread.empty() ? kAllSucceeded : kSomeFailed;
}

int WriteCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                 const SessionOptions& options) {
  int status = kUsageError;
  const auto usage = ParseUsage(args, "write", true, out, err, PrintWriteHelp, status);
  if (!usage) return status;
  // Everything the profile says is checked before the port is opened.
  auto plan = PlanProfile(usage->profile, err);
  if (!plan) return kUsageError;

  DeviceSession session(err, options, 2);
  if (!session.Open(usage->port)) return kUsageError;
  if (!plan->information.empty()) {
    session.Say("information, not written: " + KeyList(plan->information));
  }
  if (!plan->nothingToGive.empty()) {
    session.Say("no value to write, left as the device has it: " + KeyList(plan->nothingToGive));
  }
  if (plan->heldKeys < WritableKeys()) {
    session.Say("the profile holds " + std::to_string(plan->heldKeys) + " of " +
                std::to_string(WritableKeys()) +
                " keys: only those are written, the others keep the device's values");
  }
  if (!session.Connect()) {
    session.Close();
    if (session.interrupted() != 0) return Interrupted(session);
    session.Say("Connect failed; nothing was written");
    return kSomeFailed;
  }
  bool failed = false;

  // A setting held in part is completed with the device's own values first.
  protocol::MemoryForm form;
  std::vector<const ProfileSetting*> partial;
  for (const auto& h : plan->held) {
    if (!h.whole()) partial.push_back(h.setting);
  }
  const auto completions = ReadsFor(partial);
  session.AddSteps(completions.size());
  const Outcomes completed = ReadInto(session, completions, form);
  for (const auto& h : plan->held) h.PlaceInto(form);

  std::vector<HeldSetting*> toWrite;
  for (auto& h : plan->held) {
    if (h.whole()) {
      if (h.sent.empty()) continue;  // nothing to give
      toWrite.push_back(&h);
      continue;
    }
    if (!ReadSucceeded(completed, *h.setting)) {
      session.Say("not written, the rest of its setting could not be read: " +
                  KeyList(h.controls()));
      failed = true;
      continue;
    }
    std::string why;
    switch (CheckSetting(h, form, why)) {
      case Check::kWrite:
        toWrite.push_back(&h);
        break;
      case Check::kNothingToGive:
        session.Say("no value to write, left as the device has it: " + KeyList(h.controls()));
        break;
      case Check::kRefused:
        session.Say("not written: " + why);
        failed = true;
        break;
    }
  }
  std::vector<const ControlDefinition*> unsent;
  for (const auto* h : toWrite) {
    for (const auto* c : h->unsent()) unsent.push_back(c);
  }
  if (!unsent.empty()) {
    session.Say("not sent while their setting is switched off, left as the device has them: " +
                KeyList(unsent));
  }

  session.AddSteps(toWrite.size());
  std::vector<const HeldSetting*> written;
  protocol::AuxDeviceCache auxDevices;
  for (const auto* h : toWrite) {
    if (session.interrupted() != 0) break;
    const Outcome outcome = session.Run({h->setting->set, h->setting->index}, form, auxDevices);
    if (outcome == Outcome::kSuccess) {
      written.push_back(h);
    } else {
      session.Say(std::string(h->setting->set->name) + " failed (" + OutcomeWords(outcome) +
                  "), not written: " + KeyList(h->controls()));
      failed = true;
    }
  }

  // Read back into a form of its own: what the device holds now.
  std::vector<const ProfileSetting*> writtenSettings;
  for (const auto* h : written) writtenSettings.push_back(h->setting);
  const auto readBacks = ReadsFor(writtenSettings);
  session.AddSteps(readBacks.size());
  protocol::MemoryForm device;
  const Outcomes verified = ReadInto(session, readBacks, device);
  session.Disconnect();
  if (session.interrupted() != 0) return Interrupted(session);

  std::size_t differing = 0;
  for (const auto* h : written) {
    if (!ReadSucceeded(verified, *h->setting)) {
      session.Say(std::string(h->setting->get->name) +
                  " failed, not verified: " + KeyList(h->controls()));
      failed = true;
      continue;
    }
    bool took = true;
    for (const auto* e : h->entries) {
      const Json now = ProfileValue(device, *e->control);
      if (now == e->value || !h->sent.contains(e->control->id)) continue;
      session.Say("did not take: " + std::string(e->control->key) + ": " + ShowValue(now) +
                  std::string(kArrow) + ShowValue(e->value));
      took = false;
    }
    differing += took ? 0 : 1;
  }
  if (differing > 0) failed = true;
  session.Say(std::to_string(written.size()) + " of " + std::to_string(toWrite.size()) +
              " settings written" +
              (differing ? ", " + std::to_string(differing) + " of them did not take" : "") +
              (failed ? "" : ", each read back the same"));
  return failed ? kSomeFailed : kAllSucceeded;
}

int DiffCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                const SessionOptions& options) {
  int status = kUsageError;
  const auto usage = ParseUsage(args, "diff", true, out, err, PrintDiffHelp, status);
  if (!usage) return status;
  auto plan = PlanProfile(usage->profile, err);
  if (!plan) return kUsageError;
  std::vector<const ProfileSetting*> settings;
  for (const auto& h : plan->held) settings.push_back(h.setting);
  const auto reads = ReadsFor(settings);

  DeviceSession session(err, options, reads.size() + 2);
  if (!session.Open(usage->port)) return kUsageError;
  if (!session.Connect()) {
    session.Close();
    if (session.interrupted() != 0) return Interrupted(session);
    session.Say("Connect failed; nothing was compared");
    return kSomeFailed;
  }
  protocol::MemoryForm device;
  const Outcomes outcomes = ReadInto(session, reads, device);
  session.Disconnect();
  if (session.interrupted() != 0) return Interrupted(session);

  // A difference counts when a write of the profile would send the value; one
  // it would leave out is shown with the reason.
  bool differs = false;
  for (auto& h : plan->held) {
    const bool read = ReadSucceeded(outcomes, *h.setting);
    std::string_view unsentNote = " (not sent while its setting is switched off)";
    if (read) {
      protocol::MemoryForm written = device;
      h.PlaceInto(written);
      std::string why;
      switch (CheckSetting(h, written, why)) {
        case Check::kWrite:
          break;
        case Check::kNothingToGive:
          unsentNote = " (no value to write)";
          break;
        case Check::kRefused:
          for (const auto* c : h.setting->controls) h.sent.insert(c->id);
          break;
      }
    }
    for (const auto* e : h.entries) {
      const Json now = ProfileValue(device, *e->control);
      if (read && now == e->value) continue;
      out << e->control->key << ": " << (read ? ShowValue(now) : "(not read)") << kArrow
          << ShowValue(e->value);
      if (read && !h.sent.contains(e->control->id)) {
        out << unsentNote;
      } else {
        differs = true;
      }
      out << "\n";
    }
  }
  out.flush();
  if (!out) {
    session.Say("cannot write to standard output");
    return kUsageError;
  }
  return differs ? kSomeFailed : kAllSucceeded;
}

}  // namespace tarvo::cli
