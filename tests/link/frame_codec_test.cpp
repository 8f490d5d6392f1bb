/*
 * Tests the request encoder and the byte-at-a-time frame decoder. Encode wraps EncodeRequest and
 * copies its frame into a byte vector. Decode feeds a stream to a FrameDecoder one byte at a time
 * and records each delivered message with the index of the byte that completed it. The cases pin
 * exact wire output and the 63-byte data limit. They also check how the decoder copes with noise,
 * cut frames, frames of bad length and back-to-back frames, and that every message length from 1
 * to kMaxMessage survives a round trip.
 */
#include "link/frame_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tarvo::link {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A refused request records a failure and yields an empty vector, so the comparison that follows
// fails visibly.
Bytes Encode(CommandCode code, const Bytes& data) {
  const auto frame = EncodeRequest(code, data);
  EXPECT_TRUE(frame.has_value());
  if (!frame) return {};
  return Bytes(frame->view().begin(), frame->view().end());
}

// Feeds a stream and records every delivered message and the index of the
// byte that delivered it.
struct Delivery {
  Bytes message;
  std::size_t atByte;
};

std::vector<Delivery> Decode(const Bytes& stream) {
  FrameDecoder decoder;
  std::vector<Delivery> out;
  std::size_t index = 0;
  // The handler reads index by reference, so it sees the loop position at the moment of delivery.
  // That is why index is declared outside the loop.
  decoder.SetHandler([&](const std::uint8_t* m, std::uint8_t n) {
    out.push_back({Bytes(m, m + n), index});
  });
  for (; index < stream.size(); ++index) decoder.FeedByte(stream[index]);
  return out;
}

TEST(EncodeRequest, KnownRequestsEncodeToTheirWireBytes) {
  struct Case {
    const char* name;
    CommandCode code;
    Bytes data;
    Bytes wire;
  };
  // 63 data bytes, the most EncodeRequest accepts; 64 are refused below.
  Bytes longText(63, 0x41);
  Bytes longWire{0x00, 0x04, 0x43, 0x02, 0x09, 0x41, 0x3F};
  longWire.insert(longWire.end(), longText.begin(), longText.end());
  const Case cases[] = {
      {"Connect", 0x0000, {}, {0x00, 0x02, 0x04, 0x01, 0x01, 0x01, 0x01}},
      {"Disconnect", 0x0001, {}, {0x00, 0x02, 0x04, 0x02, 0x01, 0x01, 0x01}},
      {"GetVersion 5", 0x0002, {0x05}, {0x00, 0x02, 0x05, 0x02, 0x02, 0x03, 0x01, 0x05}},
      {"63 bytes of text", 0x0209, longText, longWire},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes wire = Encode(c.code, c.data);
    EXPECT_EQ(wire, c.wire);
    // Every request frame is its data plus 7 bytes.
    EXPECT_EQ(wire.size(), c.data.size() + 7);
  }
  // A full 63-byte request fills kMaxRequestFrame exactly, so that constant is 70.
  EXPECT_EQ(Encode(0x0209, longText).size(), kMaxRequestFrame);
}

TEST(EncodeRequest, RefusesMoreThan63DataBytes) {
  EXPECT_FALSE(EncodeRequest(0x0209, Bytes(64, 0x41)).has_value());
}

TEST(FrameDecoder, DeliversFramesFromStreams) {
  const Bytes connect{0x00, 0x00, 0x00, 0x00};
  struct Case {
    const char* name;
    Bytes stream;
    std::vector<Delivery> expected;
  };
  // Expected positions are stream indexes. In the first case the 7-byte frame starts at index 2,
  // so it completes at index 8.
  const Case cases[] = {
      {"noise before a frame is ignored",
       {0xFF, 0x12, 0x00, 0x02, 0x04, 0x01, 0x01, 0x01, 0x01},
       {{connect, 8}}},
      {"bytes after a delivery are ignored until the next delimiter",
       {0x00, 0x02, 0x04, 0x01, 0x01, 0x01, 0x01, 0xAA, 0xAA},
       {{connect, 6}}},
      {"a delimiter inside a frame drops the partial frame",
       {0x00, 0x02, 0x04, 0x01, 0x00, 0x02, 0x04, 0x01, 0x01, 0x01, 0x01},
       {{connect, 10}}},
      {"a code byte promising more delivers on the next byte, unstored",
       {0x00, 0x02, 0x04, 0x01, 0x01, 0x05, 0x07, 0x09},
       {{{0x00, 0x00, 0x00, 0x07}, 7}}},
      {"a reply with data",
       {0x00, 0x02, 0x05, 0x01, 0x01, 0x03, 0x01, 0x01},
       {{{0x00, 0x00, 0x00, 0x01, 0x01}, 7}}},
      {"two frames back to back",
       {0x00, 0x02, 0x04, 0x01, 0x01, 0x01, 0x01, 0x00, 0x02, 0x04, 0x02, 0x01, 0x01, 0x01},
       {{connect, 6}, {{0x00, 0x01, 0x00, 0x00}, 13}}},
      {"frame length 0 is dropped, the next frame still decodes",
       {0x00, 0x01, 0x05, 0x07, 0x00, 0x02, 0x04, 0x01, 0x01, 0x01, 0x01},
       {{connect, 10}}},
      {"frame length above 128 is dropped",
       {0x00, 0x03, 0x81, 0x09, 0x09, 0x00, 0x02, 0x04, 0x01, 0x01, 0x01, 0x01},
       {{connect, 11}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = Decode(c.stream);
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].message, c.expected[i].message);
      EXPECT_EQ(got[i].atByte, c.expected[i].atByte);
    }
  }
}

TEST(FrameDecoder, ZeroLengthFrameAfterAFullOneWritesNothingStale) {
  // A full 128-byte frame leaves the stored count at 128; a following frame
  // whose first block ends at once must not store its implicit zero there.
  Bytes message(kMaxMessage, 0x11);
  auto full = EncodeMessage(message);
  ASSERT_TRUE(full);
  Bytes stream(full->view().begin(), full->view().end());
  for (std::uint8_t b : {0x00, 0x01, 0x01, 0x01}) stream.push_back(b);
  const auto got = Decode(stream);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, message);
}

TEST(FrameDecoder, RoundTripsEveryMessageLength) {
  // A fixed seed makes the random messages the same on every run, so a failing length can be
  // reproduced.
  std::mt19937 rng(20261212);
  std::uniform_int_distribution<int> byte(0, 255);
  // Every length from 1 to kMaxMessage is tried once, and each must come back as exactly one
  // message.
  for (std::size_t length = 1; length <= kMaxMessage; ++length) {
    Bytes message(length);
    for (auto& b : message) b = static_cast<std::uint8_t>(byte(rng));
    // Runs of zeros at both ends are the awkward cases for COBS.
    if (length % 3 == 0) message.front() = 0;
    if (length % 5 == 0) message.back() = 0;
    const auto frame = EncodeMessage(message);
    ASSERT_TRUE(frame) << length;
    const auto got = Decode(Bytes(frame->view().begin(), frame->view().end()));
    ASSERT_EQ(got.size(), 1u) << length;
    EXPECT_EQ(got[0].message, message) << length;
    // The message arrives on the last wire byte, not later, so a reader gets it without waiting
    // for the next frame.
    EXPECT_EQ(got[0].atByte, frame->size - 1) << "delivered on the last wire byte, " << length;
  }
}

}  // namespace
}  // namespace tarvo::link
