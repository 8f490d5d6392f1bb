// Writes the seed corpus of the operation fuzzer: one input per operation of
// the registry (first and last index of an indexed one), the two bulk
// sequences and the handshake, each holding what the simulated device really
// answered. A Set's input presets the controls it reads with the values a
// read of every setting put there, so that its request goes out.
//
//   operation_seeds DIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "link/device_link.h"
#include "link/handshake.h"
#include "operation_input.h"
#include "protocol/memory_form.h"
#include "protocol/operation_context.h"
#include "protocol/operation_registry.h"
#include "protocol/recording_form.h"
#include "sim/simulator.h"

namespace {

using tarvo::fuzz::Bytes;
using tarvo::fuzz::DeviceReply;
using tarvo::fuzz::OperationInput;
using tarvo::protocol::ControlId;

// The device's frames after each request, taken from the simulator's trace:
// "-> ..." is a request, "<- AA BB ..." a frame it sends.
class ReplyRecorder {
 public:
  // The mutex keeps Trace and Take from running at once on different threads. A frame traced
  // before any request has no reply to join and is dropped.
  void Trace(std::string_view line) {
    std::lock_guard lock(mutex_);
    if (line.starts_with("-> ")) {
      replies_.push_back({});
    } else if (line.starts_with("<- ") && !replies_.empty()) {
      // Pairs sit every three characters from index 3: in "<- 0A FF" the loop reads "0A" at 3 and
      // "FF" at 6, then stops at 9.
      for (std::size_t i = 3; i + 1 < line.size(); i += 3) {
        replies_.back().bytes.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(line.substr(i, 2)), nullptr, 16)));
      }
    }
  }
  // Hands back the replies so far and starts an empty list. quietAfter keeps its default, so no
  // seed has a quiet moment.
  std::vector<DeviceReply> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(replies_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<DeviceReply> replies_;
};

// Follows the order of PlayableControls(), not the order of ids, and makes one preset per control
// even when an id appears twice.
std::vector<tarvo::fuzz::Preset> PresetsFor(const std::vector<ControlId>& ids,
                                            const tarvo::protocol::MemoryForm& values) {
  std::vector<tarvo::fuzz::Preset> presets;
  const auto controls = tarvo::fuzz::PlayableControls();
  for (std::size_t c = 0; c < controls.size(); ++c) {
    const auto& control = *controls[c];
    if (std::find(ids.begin(), ids.end(), control.id) == ids.end()) continue;
    Bytes value;
    switch (control.kind) {
      case tarvo::protocol::ControlKind::kEdit: {
        const std::string text = values.Text(control.id);
        value.assign(text.begin(), text.end());
        break;
      }
      case tarvo::protocol::ControlKind::kCheckbox:
        value.push_back(values.IsChecked(control.id) ? 1 : 0);
        break;
      case tarvo::protocol::ControlKind::kList:
        // Stores row + 1, so row 2 is written as 3, keeping 0 for a cleared selection as the input
        // layout reads it.
        value.push_back(static_cast<std::uint8_t>(values.Selection(control.id) + 1));
        break;
    }
    presets.push_back({c, std::move(value)});
  }
  return presets;
}

class SeedWriter {
 public:
  SeedWriter(std::filesystem::path folder, tarvo::link::DeviceLink& link, ReplyRecorder& recorder)
      : folder_(std::move(folder)), link_(link), recorder_(recorder) {}

  // A read of every setting, whose values the Sets then write back.
  void FillValues() {
    // The values are read into filled_, which every later Write copies from.
    RunCalls(*tarvo::protocol::FindSequence(tarvo::protocol::kReadAllSettings), filled_);
    // Throws away the replies of this read so they do not open the first seed.
    recorder_.Take();
  }

  void Write(std::size_t operation, int index) {
    const auto& playable = tarvo::fuzz::PlayableOperations()[operation];
    OperationInput input{operation, static_cast<std::uint8_t>(index), 0, {}, {}};
    // Works on a copy, so an operation's writes never change filled_. RecordingForm notes which
    // controls the operation reads.
    tarvo::protocol::MemoryForm values = filled_;
    tarvo::protocol::RecordingForm form(values);
    tarvo::protocol::MemoryForm fresh;
    // Drops any traffic left over from the previous seed before this operation runs.
    recorder_.Take();
    const tarvo::protocol::OperationCall single[] = {{playable.entry, index}};
    if (playable.entry) {
      const bool write = playable.entry->kind == tarvo::protocol::OperationKind::kWrite;
      if (write) {
        RunCalls(single, form);
        // Presets each control the Set read with the value the read of every setting gave, so a
        // replay of this input sends the same request.
        input.presets = PresetsFor(form.reads(), filled_);
      } else {
        RunCalls(single, fresh);
      }
    } else if (playable.name == tarvo::protocol::kWriteAllSettings) {
      RunCalls(playable.sequence, form);
      input.presets = PresetsFor(form.reads(), filled_);
    } else if (!playable.sequence.empty()) {
      RunCalls(playable.sequence, fresh);
    } else if (playable.name == "Connect") {
      (void)tarvo::link::Connect(link_, fresh);
    } else {
      (void)tarvo::link::Disconnect(link_, fresh);
    }
    // Handshake results are ignored above, but their replies are still kept here.
    input.replies = recorder_.Take();
    const Bytes bytes = tarvo::fuzz::SerializeOperationInput(input);
    std::string name(playable.name);
    // An indexed operation gets its index in the file name, for example the suffix "-0" and "-3"
    // for four indices.
    if (playable.entry && playable.entry->indexCount > 0) name += "-" + std::to_string(index);
    std::ofstream(folder_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

 private:
  void RunCalls(std::span<const tarvo::protocol::OperationCall> calls,
                tarvo::protocol::Form& form) {
    // auxDevices_ is kept across calls and seeds, so what one operation stores there is seen by
    // later ones.
    tarvo::protocol::OperationContext ctx{link_, form, auxDevices_};
    for (const auto& call : calls) {
      const auto outcome = call.entry->run(ctx, call.index);
      // A failure is reported, but the seed is still written with whatever replies the device
      // gave.
      if (outcome != tarvo::protocol::Outcome::kSuccess) {
        std::fprintf(stderr, "operation_seeds: %s:%d did not succeed\n",
                     std::string(call.entry->name).c_str(), call.index);
      }
    }
  }

  std::filesystem::path folder_;
  tarvo::link::DeviceLink& link_;
  ReplyRecorder& recorder_;
  tarvo::protocol::MemoryForm filled_;
  tarvo::protocol::AuxDeviceCache auxDevices_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: operation_seeds DIR\n");
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  ReplyRecorder recorder;
  tarvo::sim::SimulatorOptions options;
  // With no connect delay, the handshake seeds are made without waiting.
  options.behaviour.connectDelay = std::chrono::milliseconds(0);
  options.trace = [&recorder](std::string_view line) { recorder.Trace(line); };
  std::string error;
  auto sim = tarvo::sim::Simulator::Start(options, error);
  if (!sim) {
    std::fprintf(stderr, "operation_seeds: %s\n", error.c_str());
    return 1;
  }
  tarvo::link::SerialChannel channel;
  // Fails without a message when the simulator's port cannot be opened.
  if (!channel.OpenPort(sim->portPath())) return 1;
  tarvo::link::DeviceLink link(channel);
  SeedWriter seeds(argv[1], link, recorder);
  // Must run before any Write, since the Sets' presets are taken from these values.
  seeds.FillValues();

  const auto playable = tarvo::fuzz::PlayableOperations();
  for (std::size_t op = 0; op < playable.size(); ++op) {
    // Disconnect closes the port: last.
    if (playable[op].name == "Disconnect") continue;
    const int count = playable[op].entry ? playable[op].entry->indexCount : 0;
    seeds.Write(op, 0);
    // An indexed operation gets seeds for its first and last index; count 1 gives only index 0.
    if (count > 1) seeds.Write(op, count - 1);
  }
  // A second pass writes Disconnect after every other seed, since it closes the port.
  for (std::size_t op = 0; op < playable.size(); ++op) {
    if (playable[op].name == "Disconnect") seeds.Write(op, 0);
  }
  return 0;
}
