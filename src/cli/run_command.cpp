#include "cli/run_command.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>
#include <ostream>
#include <vector>

#include "cli/form_json.h"
#include "link/device_link.h"
#include "link/handshake.h"
#include "link/serial_channel.h"
#include "protocol/bulk_sequences.h"
#include "protocol/control_inventory.h"
#include "protocol/memory_form.h"
#include "protocol/operation_registry.h"

namespace tarvo::cli {
namespace {

using protocol::ControlKind;

struct ControlPreset {
  const protocol::ControlDefinition* control;
  std::string value;
};

struct OperationCall {
  const protocol::OperationEntry* entry;
  int index;
};

struct RunOptions {
  std::string port;
  bool connect = false;
  std::vector<ControlPreset> presets;
  std::optional<std::string> formOut;
  bool formKeys = false;
  std::vector<OperationCall> calls;
  bool help = false;
};

// A usage error: the message for standard error.
struct UsageError {
  std::string message;
};

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<UsageError> CheckPreset(const ControlPreset& preset) {
  const std::string& v = preset.value;
  switch (preset.control->kind) {
    case ControlKind::kEdit:
      return std::nullopt;
    case ControlKind::kCheckbox:
      if (v == "0" || v == "1") return std::nullopt;
      return UsageError{"checkbox " + std::to_string(preset.control->id) + " takes 0 or 1"};
    case ControlKind::kList: {
      const auto row = ParseInt(v);
      const int rows = static_cast<int>(preset.control->rows.size());
      if (row && *row >= -1 && *row < rows) return std::nullopt;
      return UsageError{"list " + std::to_string(preset.control->id) + " takes a row from -1 to " +
                        std::to_string(rows - 1)};
    }
  }
  return std::nullopt;
}

std::optional<UsageError> ParseSet(std::string_view text, RunOptions& options) {
  const auto eq = text.find('=');
  const auto id = ParseInt(text.substr(0, eq));
  if (eq == std::string_view::npos || !id) return UsageError{"--set takes ID=VALUE"};
  const auto* control = protocol::FindControl(*id);
  if (!control) return UsageError{"no control with id " + std::to_string(*id)};
  ControlPreset preset{control, std::string(text.substr(eq + 1))};
  if (auto error = CheckPreset(preset)) return error;
  options.presets.push_back(std::move(preset));
  return std::nullopt;
}

std::optional<UsageError> ParseOperation(std::string_view word, RunOptions& options) {
  if (const auto sequence = protocol::FindSequence(word)) {
    for (const auto& call : *sequence) options.calls.push_back({call.entry, call.index});
    return std::nullopt;
  }
  const auto colon = word.find(':');
  const std::string_view name = word.substr(0, colon);
  const auto* entry = protocol::FindOperation(name);
  if (!entry) return UsageError{"unknown operation " + std::string(name)};
  if (colon == std::string_view::npos) {
    if (entry->indexCount > 0) return UsageError{std::string(name) + " needs an index: NAME:INDEX"};
    options.calls.push_back({entry, 0});
    return std::nullopt;
  }
  if (entry->indexCount == 0) return UsageError{std::string(name) + " takes no index"};
  const auto index = ParseInt(word.substr(colon + 1));
  if (!index) return UsageError{"the index of " + std::string(name) + " is not a number"};
  // An index outside the setting goes through: the operation itself decides
  // what that means, as it would for any caller.
  options.calls.push_back({entry, *index});
  return std::nullopt;
}

std::optional<UsageError> ParseArgs(std::span<const std::string> args, RunOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--connect") {
      options.connect = true;
    } else if (arg == "--form-keys") {
      options.formKeys = true;
    } else if (arg == "--port" || arg == "--set" || arg == "--form-out") {
      if (i + 1 >= args.size()) return UsageError{arg + " needs a value"};
      const std::string& value = args[++i];
      if (arg == "--port") options.port = value;
      if (arg == "--form-out") options.formOut = value;
      if (arg == "--set") {
        if (auto error = ParseSet(value, options)) return error;
      }
    } else if (arg.starts_with("-")) {
      return UsageError{"unknown option " + arg};
    } else if (auto error = ParseOperation(arg, options)) {
      return error;
    }
  }
  if (!options.help && options.port.empty()) return UsageError{"--port PATH is required"};
  return std::nullopt;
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
      form.Select(id, *ParseInt(preset.value));
      break;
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
         "  OPERATION         an operation name such as GetApn or SetLoraBand; one that\n"
         "                    serves several settings takes its index as NAME:INDEX\n"
         "                    (GetButtonNumber:1, SetVolume:0, GetMqttTopic:1, ToggleLed:0)\n"
         "                    ReadAllSettings or WriteAllSettings stands for every Get, or\n"
         "                    every Set, in the order of the window's bulk commands\n"
         "\n"
         "The log is printed to standard output byte for byte, CR LF included.\n"
         "Exit status: 0 when every operation ended with \"success.\", 1 when any did not,\n"
         "2 on a usage error, an unknown operation or control id, or a port that cannot be\n"
         "opened (then nothing is sent).\n";
}

int RunCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  RunOptions options;
  if (auto error = ParseArgs(args, options)) {
    err << "tarvoconfig-cli: " << error->message << " (see tarvoconfig-cli run --help)\n";
    return kUsageError;
  }
  if (options.help) {
    PrintRunHelp(out);
    return kAllSucceeded;
  }
  std::ofstream formOut;
  if (options.formOut) {
    formOut.open(*options.formOut, std::ios::binary | std::ios::trunc);
    if (!formOut) {
      err << "tarvoconfig-cli: cannot write " << *options.formOut << ": " << std::strerror(errno)
          << "\n";
      return kUsageError;
    }
  }

  link::SerialChannel channel;
  if (!channel.OpenPort(options.port)) {
    err << "tarvoconfig-cli: cannot open port " << options.port << ": "
        << std::strerror(channel.lastError()) << "\n";
    return kUsageError;
  }
  link::DeviceLink deviceLink(channel);
  protocol::MemoryForm form;
  for (const auto& preset : options.presets) ApplyPreset(form, preset);
  form.OnLog([&out](std::string_view text) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
  });

  const bool connected =
      !options.connect || link::Connect(deviceLink, form) == link::HandshakeResult::kSuccess;
  bool allSucceeded = connected;
  if (connected) {
    protocol::AuxDeviceCache auxDevices;
    protocol::OperationContext ctx{deviceLink, form, auxDevices};
    for (const auto& call : options.calls) {
      allSucceeded &= call.entry->run(ctx, call.index) == protocol::Outcome::kSuccess;
    }
  }
  if (formOut.is_open()) {
    formOut << FormToJson(form, options.formKeys ? FormNames::kKeys : FormNames::kIds);
  }
  return allSucceeded ? kAllSucceeded : kSomeFailed;
}

}  // namespace tarvo::cli
