#include "cli/run_command.h"

#include <optional>
#include <ostream>
#include <vector>

#include "cli/device_recording.h"
#include "cli/form_json.h"
#include "cli/interrupt_watch.h"
#include "cli/output_file.h"
#include "cmdline/command_words.h"
#include "cmdline/number_text.h"
#include "link/device_link.h"
#include "link/handshake.h"
#include "link/log_sink.h"
#include "link/serial_channel.h"
#include "ports/open_port.h"
#include "protocol/bulk_sequences.h"
#include "protocol/control_inventory.h"
#include "protocol/decimal.h"
#include "protocol/device_text.h"
#include "protocol/memory_form.h"
#include "protocol/operation_registry.h"
#include "protocol/text_charset.h"
#include "sys/atomic_file.h"
#include "sys/shown_text.h"

namespace tarvo::cli {
namespace {

using protocol::ControlKind;

// The log on standard output, each piece out as soon as it is written.
class StreamLog : public link::LogSink {
 public:
  explicit StreamLog(std::ostream& out) : out_(out) {}
  void AppendLog(std::string_view text) override {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    out_.flush();
  }

 private:
  std::ostream& out_;
};

struct ControlPreset {
  const protocol::ControlDefinition* control;
  std::string value;
};

struct OperationCall {
  const protocol::OperationEntry* entry;
  int index;
  // The bulk command the call is part of, recorded as one event.
  std::string_view bulk{};
  bool bulkEnds = false;
};

struct RunOptions {
  std::string port;
  bool connect = false;
  std::vector<ControlPreset> presets;
  std::optional<std::string> formOut;
  bool formKeys = false;
  std::vector<OperationCall> calls;
  std::optional<std::string> db;
  bool help = false;
};

// A usage error: the message for standard error.
struct UsageError {
  std::string message;
};

using cmdline::NumberProblem;
using cmdline::ParseNumber;
using Checked = sys::Result<void, UsageError>;

bool OutOfRange(const sys::Result<int, NumberProblem>& number) {
  return !number && number.error() == NumberProblem::kOutOfRange;
}

// A value given or read, as standard error shows it: control characters in
// it must not act on the terminal.
std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(sys::ShownText(text)).push_back('"');
  return quoted;
}

std::string ControlName(const protocol::ControlDefinition& control) {
  return "control " + std::to_string(control.id) + " (" + std::string(control.key) + ")";
}

Checked CheckPreset(const ControlPreset& preset) {
  const std::string& v = preset.value;
  switch (preset.control->kind) {
    case ControlKind::kEdit: {
      // A text the device would refuse is refused here, before the port is
      // opened. A field with an input filter (digits, hex digits) keeps only
      // what the filter lets through, and says so.
      const auto& control = *preset.control;
      if (control.value.number || control.setting.set.empty() || control.filter.active()) {
        return {};
      }
      if (const auto c = protocol::FirstCharOutside(control.value.charset, v)) {
        return UsageError{ControlName(control) + ": character " + protocol::CharName(*c) +
                          " is not allowed"};
      }
      return {};
    }
    case ControlKind::kCheckbox:
      if (v == "0" || v == "1") return {};
      return UsageError{"checkbox " + std::to_string(preset.control->id) + " takes 0 or 1"};
    case ControlKind::kList: {
      const auto row = ParseNumber<int>(v);
      const int rows = static_cast<int>(preset.control->rows.size());
      if (row && *row >= -1 && *row < rows) return {};
      return UsageError{"list " + std::to_string(preset.control->id) + " takes a row from -1 to " +
                        std::to_string(rows - 1)};
    }
  }
  return {};
}

Checked ParseSet(std::string_view text, RunOptions& options) {
  const auto eq = text.find('=');
  if (eq == std::string_view::npos) return UsageError{"--set takes ID=VALUE"};
  const auto id = ParseNumber<int>(text.substr(0, eq));
  if (OutOfRange(id)) return UsageError{"no control with id " + std::string(text.substr(0, eq))};
  if (!id) return UsageError{"--set takes ID=VALUE"};
  const auto* control = protocol::FindControl(*id);
  if (!control) return UsageError{"no control with id " + std::to_string(*id)};
  ControlPreset preset{control, std::string(text.substr(eq + 1))};
  if (auto checked = CheckPreset(preset); !checked) return checked;
  options.presets.push_back(std::move(preset));
  return {};
}

Checked ParseOperation(std::string_view word, RunOptions& options) {
  if (const auto sequence = protocol::FindSequence(word)) {
    // The name kept, not the word: the words go once they are parsed.
    const std::string_view bulk = word == protocol::kWriteAllSettings ? protocol::kWriteAllSettings
                                                                      : protocol::kReadAllSettings;
    for (const auto& call : *sequence) options.calls.push_back({call.entry, call.index, bulk});
    if (!sequence->empty()) options.calls.back().bulkEnds = true;
    return {};
  }
  const auto colon = word.find(':');
  const std::string name(word.substr(0, colon));
  const auto* entry = protocol::FindOperation(name);
  if (!entry) return UsageError{"unknown operation " + name};
  if (colon == std::string_view::npos) {
    if (entry->indexCount > 0) return UsageError{name + " needs an index: NAME:INDEX"};
    options.calls.push_back({entry, 0});
    return {};
  }
  if (entry->indexCount == 0) return UsageError{name + " takes no index"};
  const std::string range = "0 to " + std::to_string(entry->indexCount - 1);
  const auto index = ParseNumber<int>(word.substr(colon + 1));
  if (!index && !OutOfRange(index)) {
    return UsageError{"the index of " + name + " is not a number"};
  }
  // An index no setting has would send nothing or a bare "error.": it is
  // refused before the port is opened, however far out it lies.
  if (OutOfRange(index) || *index < 0 || *index >= entry->indexCount) {
    return UsageError{"the index of " + name + " is out of range: " + range};
  }
  options.calls.push_back({entry, *index});
  return {};
}

// The options are found in any order (also as --name=value); --set values
// and operations each keep their own order.
Checked ParseArgs(std::span<const std::string> args, RunOptions& options) {
  cmdline::CommandWords words;
  CLI::Option* port = words.Value("--port");
  CLI::Option* sets = words.Value("--set");
  CLI::Option* formOut = words.Value("--form-out");
  CLI::Option* db = words.Value("--db");
  words.Flag("--connect", options.connect);
  words.Flag("--form-keys", options.formKeys);
  std::vector<std::string> operations;
  words.Words(operations);
  if (auto parsed = words.Parse(args); !parsed) return UsageError{parsed.error()};
  options.help = words.help();
  options.port = cmdline::CommandWords::LastOf(port).value_or("");
  options.formOut = cmdline::CommandWords::LastOf(formOut);
  options.db = cmdline::CommandWords::LastOf(db);
  for (const std::string& set : cmdline::CommandWords::ValuesOf(sets)) {
    if (auto parsed = ParseSet(set, options); !parsed) return parsed;
  }
  for (const std::string& word : operations) {
    if (auto parsed = ParseOperation(word, options); !parsed) return parsed;
  }
  if (options.help) return {};
  if (options.port.empty()) return UsageError{"--port PATH is required"};
  // Opening the port alone would tell nothing and still take the device.
  if (options.calls.empty() && !options.connect) {
    return UsageError{"no operation given: name at least one, or --connect"};
  }
  return {};
}

void ApplyPreset(protocol::Form& form, const ControlPreset& preset) {
  const protocol::ControlId id = preset.control->id;
  switch (preset.control->kind) {
    case ControlKind::kEdit:
      form.SetText(id, preset.value);
      break;
    case ControlKind::kCheckbox:
      form.SetChecked(id, preset.value == "1");
      break;
    case ControlKind::kList:
      form.Select(id, *ParseNumber<int>(preset.value));
      break;
  }
}

// Fills the form as given; a text that the edit's live input filter changes
// is placed as the filter leaves it, and the person is told.
void ApplyPresets(protocol::Form& form, const std::vector<ControlPreset>& presets,
                  std::ostream& err) {
  for (const auto& preset : presets) {
    ApplyPreset(form, preset);
    if (preset.control->kind != ControlKind::kEdit) continue;
    const std::string placed = form.Text(preset.control->id);
    if (placed != preset.value) {
      err << "tarvoconfig-cli: " << ControlName(*preset.control) << " given "
          << Quoted(preset.value) << ", placed " << Quoted(placed) << " (its input filter)\n";
    }
    // A number is read up to its first other character: "12a" goes out as 12.
    if (!preset.control->value.number || placed.empty()) continue;
    const std::string read = std::to_string(protocol::ParseDecimal(placed));
    if (read == placed) continue;
    err << "tarvoconfig-cli: " << ControlName(*preset.control) << " holds " << Quoted(placed)
        << ", read as the number " << read << "\n";
  }
}

}  // namespace

void PrintRunHelp(std::ostream& out) {
  out << "usage: tarvoconfig-cli run --port PATH [--connect] [--set ID=VALUE]...\n"
         "                           [--form-out FILE [--form-keys]] OPERATION...\n"
         "\n"
         "Opens the serial port PATH for this program alone and runs the named operations\n"
         "in order against the device, on a form of the main window's controls as they\n"
         "stand after start-up.\n"
         "\n"
         "  --port PATH       the serial port (a device, or a simulator's pseudo-terminal)\n"
         "  --connect         run Connect before the operations; a failed Connect ends the run\n"
         "  --set ID=VALUE    fill a control first: an edit takes the text (live input\n"
         "                    filters apply, typing limits do not), a checkbox 0 or 1,\n"
         "                    a drop-down list a row number or -1 for none; in order given\n"
         "  --form-out FILE   afterwards write every control's value as JSON: edits as\n"
         "                    strings, checkboxes as booleans, lists as row numbers\n"
         "  --form-keys       name the controls in --form-out by key (lora.dev_eui)\n"
         "                    rather than by id (1212)\n"
         "  --db URL          record the run in this device history (an SQLite file or\n"
         "                    postgresql://...); else TARVOCONFIG_DB, else the default file\n"
         "  OPERATION         an operation name such as GetApn or SetLoraBand; one that\n"
         "                    serves several settings takes its index as NAME:INDEX\n"
         "                    (GetButtonNumber:1, SetVolume:0, GetMqttTopic:1, ToggleLed:0)\n"
         "                    ReadAllSettings or WriteAllSettings stands for every Get, or\n"
         "                    every Set, in the order of the window's bulk commands\n"
         "\n"
         "The log is printed to standard output byte for byte, CR LF included; it opens\n"
         "with the port dialog's line \"Trying to open port PATH...   success.\".\n"
         "Standard error says which given values did not reach the device as given: a\n"
         "text an input filter changed, a number read only up to its first other\n"
         "character, a text longer than the operation reads. --form-out is written only\n"
         "after the run, whole or not at all: a file is replaced, a pipe or a device\n"
         "written into (a FIFO must have its reader by then).\n"
         "Exit status: 0 when every operation ended with \"success.\", 1 when any did not,\n"
         "2 on a usage error (no operation, an unknown operation or control id, an index\n"
         "outside its setting, a --form-out that cannot be written), a port that cannot\n"
         "be opened (in these cases nothing is sent), or a log or form that cannot be\n"
         "written;\n"
         "130 or 143 after SIGINT or SIGTERM, which end the running wait and the run.\n";
}

int RunCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
               const RunTiming& timing) {
  RunOptions options;
  if (auto parsed = ParseArgs(args, options); !parsed) {
    err << "tarvoconfig-cli: " << sys::ShownText(parsed.error().message)
        << " (see tarvoconfig-cli run --help)\n";
    return kUsageError;
  }
  if (options.help) {
    PrintRunHelp(out);
    return kAllSucceeded;
  }
  // The form is written only after the run, whole or not at all; a place it
  // cannot go is found before anything is sent.
  if (options.formOut) {
    if (auto problem = CannotWrite(*options.formOut)) {
      err << "tarvoconfig-cli: " << sys::ShownText(*problem) << "\n";
      return kUsageError;
    }
  }

  link::SerialChannel channel;
  // Watching before the port is open: a signal that comes while it opens
  // still finds it closed properly.
  const InterruptWatch interrupts(channel);
  // The log opens as the port dialog's does: the device path (\\.\COM7 for
  // COM7 on Windows), then how the open went.
  StreamLog log(out);
  if (auto opened = ports::OpenPort(channel, options.port, &log); !opened) {
    err << "tarvoconfig-cli: cannot open port " << sys::ShownText(options.port) << ": "
        << opened.error().reason << "\n";
    return kUsageError;
  }
  link::DeviceLink deviceLink(channel, timing.link);
  protocol::MemoryForm form;
  ApplyPresets(form, options.presets, err);
  form.OnLog([&log](std::string_view text) { log.AppendLog(text); });

  std::string_view running;
  protocol::AuxDeviceCache auxDevices;
  protocol::OperationContext ctx{
      .link = deviceLink,
      .form = form,
      .auxDevices = auxDevices,
      .replyTimeoutMs = timing.replyTimeoutMs,
      .onReadCut =
          [&](protocol::ControlId id, std::string_view taken) {
            const auto* control = protocol::FindControl(id);
            if (!control) return;
            err << "tarvoconfig-cli: " << ControlName(*control) << " holds "
                << Quoted(form.Text(id)) << ", " << running << " reads " << Quoted(taken)
                << " (its first " << protocol::CharCount(taken) << " characters)\n";
          },
  };
  // The log must be seen and a signal obeyed: either ends the run.
  const auto goOn = [&] { return out.good() && interrupts.signal() == 0; };
  DeviceRecording recording(options.db, options.port, err);
  running = "Connect";
  bool connected = true;
  if (options.connect) {
    connected = link::Connect(deviceLink, form) == link::HandshakeResult::kSuccess;
    recording.Connected(connected);
  }
  bool allSucceeded = connected;
  if (connected) {
    const OperationCall* previous = nullptr;
    for (const auto& call : options.calls) {
      if (!goOn()) break;
      running = call.entry->name;
      if (!call.bulk.empty() && (!previous || previous->bulkEnds || previous->bulk.empty())) {
        recording.BeginBulk(call.bulk);
      }
      const protocol::Outcome outcome = call.entry->run(ctx, call.index);
      allSucceeded &= outcome == protocol::Outcome::kSuccess;
      recording.Operation(*call.entry, call.index, outcome, form);
      if (call.bulkEnds) recording.EndBulk();
      previous = &call;
    }
  }
  // The port is given up properly (DTR, exclusive hold) whatever ends the run.
  (void)channel.ClosePort();

  if (const int signal = interrupts.signal(); signal != 0) {
    err << "tarvoconfig-cli: interrupted\n";
    return 128 + signal;
  }
  if (!out.good()) {
    err << "tarvoconfig-cli: cannot write the log to standard output\n";
    return kUsageError;
  }
  if (options.formOut) {
    const auto written = sys::WriteFileAtomically(
        *options.formOut, FormToJson(form, options.formKeys ? FormNames::kKeys : FormNames::kIds));
    if (!written) {
      err << "tarvoconfig-cli: " << sys::ShownText(written.error()) << "\n";
      return kUsageError;
    }
  }
  return allSucceeded ? kAllSucceeded : kSomeFailed;
}

}  // namespace tarvo::cli
