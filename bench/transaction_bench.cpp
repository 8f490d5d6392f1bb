// What one Transaction costs the program over a real pseudo-terminal when the
// device answers at once: the peer thread reads the request and writes a
// ready-made reply, so nearly all that is timed is the link (stale-byte check,
// encode, write, one read per reply byte, decode) and the pseudo-terminal.
//
//   transaction_bench [--benchmark_repetitions=N ...]
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "link/device_link.h"
#include "link/frame_codec.h"
#include "link/serial_channel.h"
#include "sys/pseudo_terminal.h"

namespace {

using tarvo::link::CommandCode;

constexpr CommandCode kCode = 0x0303;

// Answers every request frame with `reply` as soon as it is complete.
class InstantPeer {
 public:
  InstantPeer(tarvo::sys::UniqueFd& master, std::vector<std::uint8_t> reply)
      : master_(master), reply_(std::move(reply)), stop_(::eventfd(0, EFD_CLOEXEC)) {
    decoder_.SetHandler([this](const std::uint8_t*, std::uint8_t) { ready_ = true; });
    thread_ = std::thread([this] { Serve(); });
  }
  ~InstantPeer() {
    const std::uint64_t one = 1;
    (void)!::write(stop_.get(), &one, sizeof one);
    thread_.join();
  }

 private:
  void Serve() {
    std::array<std::uint8_t, 256> chunk{};
    for (;;) {
      pollfd fds[2] = {{master_.get(), POLLIN, 0}, {stop_.get(), POLLIN, 0}};
      if (::poll(fds, 2, -1) <= 0) continue;
      if (fds[1].revents != 0) return;
      const ssize_t n = ::read(master_.get(), chunk.data(), chunk.size());
      for (ssize_t i = 0; i < n; ++i) {
        decoder_.FeedByte(chunk[static_cast<std::size_t>(i)]);
        if (!ready_) continue;
        ready_ = false;
        (void)!::write(master_.get(), reply_.data(), reply_.size());
      }
    }
  }

  tarvo::sys::UniqueFd& master_;
  std::vector<std::uint8_t> reply_;
  tarvo::sys::UniqueFd stop_;
  tarvo::link::FrameDecoder decoder_;
  bool ready_ = false;
  std::thread thread_;
};

std::vector<std::uint8_t> ReplyFrame(std::size_t dataLength) {
  std::vector<std::uint8_t> message{kCode >> 8, kCode & 0xFF, 0,
                                    static_cast<std::uint8_t>(dataLength)};
  message.push_back(0);  // status
  for (std::size_t i = 1; i < dataLength; ++i) message.push_back('a' + i % 26);
  const auto frame = tarvo::link::EncodeMessage(message);
  return {frame->view().begin(), frame->view().end()};
}

// A Get with a reply of N data bytes (status included): 1 is a status-only
// acknowledgement, 124 the longest reply a frame can carry.
void BM_Transaction(benchmark::State& state) {
  auto pty = tarvo::sys::OpenPseudoTerminal();
  if (!pty) return state.SkipWithError("no pseudo-terminal");
  const auto reply = ReplyFrame(static_cast<std::size_t>(state.range(0)));
  tarvo::link::SerialChannel channel;
  if (!channel.OpenPort(pty->portPath)) return state.SkipWithError("cannot open the port");
  InstantPeer peer(pty->master, reply);
  tarvo::link::DeviceLink link(channel);
  for (auto _ : state) {
    const auto got = link.Transaction(kCode, {}, 600);
    if (!got) return state.SkipWithError("transaction failed");
    benchmark::DoNotOptimize(got->data.data());
  }
  const auto request = tarvo::link::EncodeRequest(kCode, {});
  state.counters["wire_bytes"] = static_cast<double>(request->size + reply.size());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Transaction)->Arg(1)->Arg(16)->Arg(64)->Arg(124)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
