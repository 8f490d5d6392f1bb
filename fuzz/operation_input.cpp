/*
 * Turns a fuzzer's raw bytes into an OperationInput and turns one back into bytes for the seed
 * corpus. Reader hands out fields front to back and yields zero or a shortened slice once the data
 * runs out, so every input parses. Parsing reads the four header bytes, then presets until their
 * count is reached or the data ends, then replies until the data ends. Serialization writes the
 * same fields in the same order. The operation and control numbers both sides use are positions in
 * two lists built once, on first use, and kept for the life of the program.
 */
#include "operation_input.h"

#include <algorithm>

#include "protocol/versions.h"

namespace tarvo::fuzz {
namespace {

// Reads fields front to back; a field past the end reads as zero or empty.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

  bool done() const { return at_ >= data_.size(); }
  std::uint8_t Byte() { return done() ? 0 : data_[at_++]; }
  Bytes Take(std::size_t n) {
    // n is cut to the bytes left: asking for 10 with 4 left gives 4, and asking at the end gives 0
    // and an empty result.
    n = std::min(n, data_.size() - std::min(at_, data_.size()));
    Bytes bytes(data_.begin() + static_cast<std::ptrdiff_t>(at_),
                data_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
    at_ += n;
    return bytes;
  }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
};

std::vector<PlayableOperation> BuildPlayable() {
  std::vector<PlayableOperation> playable;
  // The order here fixes which operation each operation number selects; registry operations come
  // first and carry their entry.
  for (const auto& entry : protocol::Operations()) playable.push_back({entry.name, &entry});
  for (const auto name : {protocol::kReadAllSettings, protocol::kWriteAllSettings}) {
    // Bulk sequences carry no entry, only their calls; the result is dereferenced unchecked, so
    // FindSequence must find both names.
    playable.push_back({name, nullptr, *protocol::FindSequence(name)});
  }
  // The handshake halves have neither entry nor sequence, so users tell them apart by name.
  playable.push_back({"Connect"});
  playable.push_back({"Disconnect"});
  return playable;
}

}  // namespace

std::span<const PlayableOperation> PlayableOperations() {
  // Built once on the first call, so the span returned stays valid for the rest of the program.
  static const std::vector<PlayableOperation> playable = BuildPlayable();
  return playable;
}

std::span<const protocol::ControlDefinition* const> PlayableControls() {
  static const std::vector<const protocol::ControlDefinition*> controls = [] {
    std::vector<const protocol::ControlDefinition*> all;
    for (const auto& c : protocol::ControlInventory()) all.push_back(&c);
    for (const auto& c : protocol::VersionLabelControls()) all.push_back(&c);
    return all;
  }();
  return controls;
}

OperationInput ParseOperationInput(std::span<const std::uint8_t> data) {
  Reader in(data);
  OperationInput input;
  // The modulo makes every byte select an operation: with 40 playable operations, byte 45 selects
  // operation 5.
  input.operation = in.Byte() % PlayableOperations().size();
  input.index = in.Byte();
  input.flags = in.Byte();
  const std::size_t presets = in.Byte();
  const auto controls = PlayableControls();
  // Ends early when the data runs out, so a count larger than what follows makes fewer presets.
  for (std::size_t i = 0; i < presets && !in.done(); ++i) {
    Preset preset{in.Byte() % controls.size(), {}};
    const bool edit = controls[preset.control]->kind == protocol::ControlKind::kEdit;
    // An edit control reads a length byte and then up to that many bytes; every other kind takes
    // one byte.
    preset.value = in.Take(edit ? in.Byte() : 1);
    input.presets.push_back(std::move(preset));
  }
  while (!in.done()) {
    // A big-endian length: bytes 0x01 0x02 give 258, and a missing byte counts as zero.
    const std::size_t length = (std::size_t{in.Byte()} << 8) | in.Byte();
    const std::size_t quietAfter = in.Byte();
    // Every byte left becomes part of some reply, so one to three trailing bytes still make a
    // reply, with its bytes empty.
    input.replies.push_back({in.Take(length), quietAfter});
  }
  return input;
}

Bytes SerializeOperationInput(const OperationInput& input) {
  Bytes out{static_cast<std::uint8_t>(input.operation), input.index, input.flags,
            static_cast<std::uint8_t>(input.presets.size())};
  for (const Preset& preset : input.presets) {
    out.push_back(static_cast<std::uint8_t>(preset.control));
    // The length byte is written only for edit controls, matching what ParseOperationInput reads.
    if (PlayableControls()[preset.control]->kind == protocol::ControlKind::kEdit) {
      out.push_back(static_cast<std::uint8_t>(preset.value.size()));
    }
    out.insert(out.end(), preset.value.begin(), preset.value.end());
  }
  for (const DeviceReply& reply : input.replies) {
    out.push_back(static_cast<std::uint8_t>(reply.bytes.size() >> 8));
    out.push_back(static_cast<std::uint8_t>(reply.bytes.size()));
    // quietAfter fits in one byte, so the default SIZE_MAX becomes 255; a reply shorter than 255
    // bytes still gets no quiet moment when read back.
    out.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(reply.quietAfter, 0xFF)));
    out.insert(out.end(), reply.bytes.begin(), reply.bytes.end());
  }
  return out;
}

}  // namespace tarvo::fuzz
