// Throughput of the frame codec: building and encoding requests, and decoding
// streams of back-to-back frames one byte at a time, as the channel feeds them.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "link/frame_codec.h"

namespace {

using tarvo::link::EncodeMessage;
using tarvo::link::EncodeRequest;
using tarvo::link::FrameDecoder;

// Deterministic payload bytes with the occasional zero, like the binary
// settings (big-endian numbers, flags) mixed with text.
std::vector<std::uint8_t> Payload(std::size_t size, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<std::uint8_t> out(size);
  for (std::size_t i = 0; i < size; ++i) {
    out[i] = (i % 8 == 7) ? 0x00 : static_cast<std::uint8_t>(byte(rng));
  }
  return out;
}

void BM_EncodeRequest(benchmark::State& state) {
  const auto data = Payload(static_cast<std::size_t>(state.range(0)), 1);
  for (auto _ : state) {
    auto frame = EncodeRequest(0x0209, data);
    benchmark::DoNotOptimize(frame);
  }
  // Counted in wire bytes produced: N + 7 per request.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(data.size() + 7));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeRequest)->Arg(0)->Arg(16)->Arg(63);

// A stream of about 64 KiB of back-to-back frames whose messages have the given
// sizes in turn.
std::vector<std::uint8_t> FrameStream(const std::vector<std::size_t>& sizes, std::size_t* frames) {
  std::vector<std::uint8_t> stream;
  *frames = 0;
  for (std::uint32_t seed = 0; stream.size() < 64 * 1024; ++seed) {
    const auto frame = EncodeMessage(Payload(sizes[seed % sizes.size()], seed));
    stream.insert(stream.end(), frame->view().begin(), frame->view().end());
    ++*frames;
  }
  return stream;
}

void RunDecode(benchmark::State& state, const std::vector<std::size_t>& sizes) {
  std::size_t frames = 0;
  const auto stream = FrameStream(sizes, &frames);
  FrameDecoder decoder;
  std::size_t delivered = 0;
  std::size_t checksum = 0;
  decoder.SetHandler([&](const std::uint8_t* message, std::uint8_t length) {
    ++delivered;
    checksum += message[length - 1];
  });
  for (auto _ : state) {
    for (std::uint8_t b : stream) decoder.FeedByte(b);
    benchmark::DoNotOptimize(checksum);
  }
  if (delivered != frames * static_cast<std::size_t>(state.iterations())) {
    state.SkipWithError("decoder lost frames");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(frames));
}

// Message sizes: 4 (an empty request or status-less reply), 20, 67 (the
// longest request), 128 (the longest reply).
void BM_DecodeFrames(benchmark::State& state) {
  RunDecode(state, {static_cast<std::size_t>(state.range(0))});
}
BENCHMARK(BM_DecodeFrames)->Arg(4)->Arg(20)->Arg(67)->Arg(128);

// Every message size from 1 to 128 in turn.
void BM_DecodeMixedFrames(benchmark::State& state) {
  std::vector<std::size_t> sizes;
  for (std::size_t n = 1; n <= tarvo::link::kMaxMessage; ++n) sizes.push_back(n);
  RunDecode(state, sizes);
}
BENCHMARK(BM_DecodeMixedFrames);

}  // namespace
