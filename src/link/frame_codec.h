// Frames on the wire: a 0x00 delimiter, then the COBS encoding of
// [frame length L][message], where the message is
// [code high][code low][reserved][data length N][N data bytes].
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "wire/command_codes.h"

namespace tarvo::link {

using wire::CommandCode;

inline constexpr std::size_t kHeaderSize = 4;
inline constexpr std::size_t kMaxRequestData = 63;
// The device's receive buffer, and ours, hold 128 message bytes.
inline constexpr std::size_t kMaxMessage = 128;
inline constexpr std::size_t kMaxReplyData = kMaxMessage - kHeaderSize;
// Delimiter + first code byte + length byte + message; no run is long enough
// to need a second code byte beyond the ones standing in for zeros.
inline constexpr std::size_t kMaxWireFrame = kMaxMessage + 3;
inline constexpr std::size_t kMaxRequestFrame = kHeaderSize + kMaxRequestData + 3;

// A wire frame in a fixed buffer; nothing is allocated per frame.
struct WireFrame {
  std::array<std::uint8_t, kMaxWireFrame> bytes{};
  std::size_t size = 0;

  std::span<const std::uint8_t> view() const { return {bytes.data(), size}; }
};

// Encodes a whole message (1 to 128 bytes) as a wire frame. Used for requests
// here and for replies by the simulated device. Returns nullopt for a message
// that no frame can carry.
std::optional<WireFrame> EncodeMessage(std::span<const std::uint8_t> message);

// Builds the request message for `code` with `data` (at most 63 bytes) and
// encodes it: N + 7 bytes on the wire. nullopt when the data is too long.
std::optional<WireFrame> EncodeRequest(CommandCode code, std::span<const std::uint8_t> data);

// Byte-at-a-time receiver. Hunts for a 0x00, decodes one frame into its own
// 128-byte buffer and hands it to the handler; then hunts again. A frame whose
// length byte is 0 or above 128 cannot be held: it is dropped and the decoder
// hunts for the next 0x00, so no byte sequence reaches outside the buffer.
class FrameDecoder {
 public:
  // Called with the decoder's own buffer; valid until the next frame starts.
  using FrameHandler = std::function<void(const std::uint8_t* message, std::uint8_t length)>;

  void SetHandler(FrameHandler handler) { handler_ = std::move(handler); }
  void FeedByte(std::uint8_t b);
  // Back to the start state (hunting, nothing stored).
  void Reset();

 private:
  void Deliver();
  void Drop() { synced_ = false; }

  bool synced_ = false;
  std::uint8_t blockLeft_ = 0;
  std::uint8_t frameLength_ = 0;
  std::uint8_t received_ = 0;
  std::array<std::uint8_t, kMaxMessage> buffer_{};
  FrameHandler handler_;
};

}  // namespace tarvo::link
