// What one run of the operation fuzzer plays: which operation, the values
// the controls hold before it, and what the device sends back to each request.
//
// Layout (every field is cut short by the end of the input):
//
//   [operation] [index] [flags] [preset count]
//   preset...   [control] then, by the control's kind:
//                 edit:     [length] [length bytes of UTF-8, or not]
//                 checkbox: [1 byte, bit 0]
//                 list:     [1 byte, row + 1: 0 clears the selection]
//   reply...    [length high] [length low] [quiet after] [length bytes]
//
// `operation` picks from PlayableOperations() (modulo its size), `index` the
// operation's index (modulo its index count), `control` from
// PlayableControls(). Reply n is what the device sends after the program's
// n-th request; a request beyond the last reply gets silence. Within a reply
// the line falls quiet once after `quiet after` bytes (one read times out
// there), so a frame can come partly before a timeout and partly after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "protocol/bulk_sequences.h"
#include "protocol/control_inventory.h"

namespace tarvo::fuzz {

using Bytes = std::vector<std::uint8_t>;

// What the fuzzer can run: an operation of the registry, a bulk sequence, or
// one half of the handshake.
struct PlayableOperation {
  std::string_view name;
  const protocol::OperationEntry* entry = nullptr;  // registry operations only
  std::span<const protocol::OperationCall> sequence{};
};

std::span<const PlayableOperation> PlayableOperations();
// Every control an in-memory form holds: the window's and the about box's labels.
std::span<const protocol::ControlDefinition* const> PlayableControls();

struct Preset {
  std::size_t control = 0;  // into PlayableControls()
  Bytes value;              // edit text; a checkbox's or list's single byte
};

struct DeviceReply {
  Bytes bytes;
  std::size_t quietAfter = SIZE_MAX;  // at or past the end: no quiet moment
};

inline constexpr std::uint8_t kPortGoneAtEnd = 0x01;  // flags

struct OperationInput {
  std::size_t operation = 0;
  std::uint8_t index = 0;
  std::uint8_t flags = 0;
  std::vector<Preset> presets;
  std::vector<DeviceReply> replies;
};

OperationInput ParseOperationInput(std::span<const std::uint8_t> data);
// The inverse, for the seed corpus.
Bytes SerializeOperationInput(const OperationInput& input);

}  // namespace tarvo::fuzz
