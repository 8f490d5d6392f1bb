// Fuzzes the frame codec. Every input is used twice:
//
//  1. As a raw byte stream fed to a FrameDecoder. Each delivered frame must be
//     1..128 bytes inside the decoder's own buffer, at most one per delimiter,
//     and must be the decoding of the wire bytes since the last 0x00: those
//     bytes equal the message's own encoding, or that encoding plus one held-back
//     byte when the last code byte promised more than the frame needed.
//
//  2. As a recipe: a request (code + data) or a whole message is encoded, fed
//     to a fresh decoder behind arbitrary noise, and must come out exactly once,
//     unchanged, on the frame's last wire byte; again when repeated, and again,
//     one byte late, when its last code byte is raised. Oversized inputs must
//     be refused.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "link/frame_codec.h"

namespace {

using tarvo::link::CommandCode;
using tarvo::link::EncodeMessage;
using tarvo::link::EncodeRequest;
using tarvo::link::FrameDecoder;
using tarvo::link::kMaxMessage;
using tarvo::link::kMaxRequestData;
using tarvo::link::kMaxWireFrame;
using tarvo::link::WireFrame;

#define FUZZ_CHECK(cond)                                                            \
  do {                                                                              \
    if (!(cond)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                 \
    }                                                                               \
  } while (0)

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// True when [p, p + n) lies inside the decoder object (its buffer is a member).
bool InsideDecoder(const FrameDecoder& decoder, const std::uint8_t* p, std::size_t n) {
  const auto lo = reinterpret_cast<std::uintptr_t>(&decoder);
  const auto hi = lo + sizeof(FrameDecoder);
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  return at >= lo && at <= hi && n <= hi - at;
}

// Index of the last code byte of a well-formed wire frame.
std::size_t LastCodeSlot(const WireFrame& frame) {
  std::size_t slot = 1;
  while (slot + frame.bytes[slot] < frame.size) slot += frame.bytes[slot];
  return slot;
}

// Whether `wire` (from a delimiter up to the byte that delivered) can carry the
// message whose own encoding is `frame`.
bool CarriesFrame(std::span<const std::uint8_t> wire, const WireFrame& frame) {
  const auto own = frame.view();
  if (wire.size() == own.size()) return std::equal(wire.begin(), wire.end(), own.begin());
  if (wire.size() != own.size() + 1) return false;
  const std::size_t last = LastCodeSlot(frame);
  for (std::size_t i = 0; i < own.size(); ++i) {
    if (i == last ? wire[i] <= own[i] : wire[i] != own[i]) return false;
  }
  return true;
}

void CheckStream(std::span<const std::uint8_t> stream) {
  FrameDecoder decoder;
  std::size_t index = 0;
  std::size_t frameStart = kNone;
  std::size_t deliveredStart = kNone;
  const std::uint8_t* firstBuffer = nullptr;

  decoder.SetHandler([&](const std::uint8_t* message, std::uint8_t length) {
    FUZZ_CHECK(length >= 1 && length <= kMaxMessage);
    FUZZ_CHECK(InsideDecoder(decoder, message, length));
    if (!firstBuffer) firstBuffer = message;
    FUZZ_CHECK(message == firstBuffer);
    FUZZ_CHECK(frameStart != kNone);
    FUZZ_CHECK(frameStart != deliveredStart);
    deliveredStart = frameStart;

    const auto own = EncodeMessage({message, length});
    FUZZ_CHECK(own.has_value());
    FUZZ_CHECK(CarriesFrame(stream.subspan(frameStart, index - frameStart + 1), *own));
  });

  for (; index < stream.size(); ++index) {
    if (stream[index] == 0x00) frameStart = index;
    decoder.FeedByte(stream[index]);
  }
}

void CheckRoundTrip(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const bool asRequest = in.ConsumeBool();
  const bool resetAfterNoise = in.ConsumeBool();
  const auto overPromise = in.ConsumeIntegral<std::uint8_t>();
  const auto noise =
      in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 2 * kMaxWireFrame));

  std::vector<std::uint8_t> message;
  std::optional<WireFrame> frame;
  if (asRequest) {
    const auto code = in.ConsumeIntegral<CommandCode>();
    const auto body = in.ConsumeBytes<std::uint8_t>(
        in.ConsumeIntegralInRange<std::size_t>(0, kMaxRequestData + 4));
    frame = EncodeRequest(code, body);
    if (body.size() > kMaxRequestData) {
      FUZZ_CHECK(!frame.has_value());
      return;
    }
    FUZZ_CHECK(frame.has_value());
    FUZZ_CHECK(frame->size == body.size() + 7);
    message = {static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code & 0xFF), 0x00,
               static_cast<std::uint8_t>(body.size())};
    message.insert(message.end(), body.begin(), body.end());
  } else {
    message =
        in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, kMaxMessage + 4));
    frame = EncodeMessage(message);
    if (message.empty() || message.size() > kMaxMessage) {
      FUZZ_CHECK(!frame.has_value());
      return;
    }
    FUZZ_CHECK(frame.has_value());
  }

  const auto wire = frame->view();
  FUZZ_CHECK(wire.size() == message.size() + 3);
  FUZZ_CHECK(wire[0] == 0x00);
  FUZZ_CHECK(std::find(wire.begin() + 1, wire.end(), 0x00) == wire.end());

  FrameDecoder decoder;
  bool armed = false;  // noise may deliver frames of its own; only ours are checked
  std::size_t delivered = 0;
  std::size_t index = 0;
  std::size_t deliverAt = wire.size() - 1;
  decoder.SetHandler([&](const std::uint8_t* got, std::uint8_t length) {
    FUZZ_CHECK(length >= 1 && length <= kMaxMessage);
    FUZZ_CHECK(InsideDecoder(decoder, got, length));
    if (!armed) return;
    ++delivered;
    FUZZ_CHECK(index == deliverAt);
    FUZZ_CHECK(std::equal(message.begin(), message.end(), got, got + length));
  });

  for (std::uint8_t b : noise) decoder.FeedByte(b);
  if (resetAfterNoise) decoder.Reset();
  armed = true;

  // The frame twice back to back: each copy is delivered on its own last byte.
  for (int copy = 1; copy <= 2; ++copy) {
    for (index = 0; index < wire.size(); ++index) decoder.FeedByte(wire[index]);
    FUZZ_CHECK(delivered == static_cast<std::size_t>(copy));
  }
  // A last code byte that promises more than the frame needs: the frame is
  // complete but held back, and is delivered by the next byte, which is not
  // stored.
  const std::size_t last = LastCodeSlot(*frame);
  std::vector<std::uint8_t> heldBack(wire.begin(), wire.end());
  FUZZ_CHECK(heldBack[last] < 0xFF);
  heldBack[last] =
      static_cast<std::uint8_t>(heldBack[last] + 1 + overPromise % (0xFF - heldBack[last]));
  heldBack.push_back(static_cast<std::uint8_t>(overPromise | 0x01));
  deliverAt = wire.size();
  for (index = 0; index < heldBack.size(); ++index) decoder.FeedByte(heldBack[index]);
  FUZZ_CHECK(delivered == 3);

  // After a delivery everything up to the next delimiter is ignored.
  index = kNone;
  for (std::uint8_t b : noise) {
    if (b == 0x00) break;
    decoder.FeedByte(b);
  }
  FUZZ_CHECK(delivered == 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckStream({data, size});
  CheckRoundTrip(data, size);
  return 0;
}
