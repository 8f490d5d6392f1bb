/*
 * Plays the device side of a pseudo-terminal for tests. PeerIO reads the master end one byte at a
 * time, logging each byte and feeding the frame decoder until a request message is complete, and
 * it writes replies built by ReplyFrame. ScriptedPeer owns the pseudo-terminal and runs one script
 * at a time against its PeerIO on a thread of its own.
 */
#include "support/scripted_peer.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace tarvo::testing {
namespace {

sys::PseudoTerminal MustOpen() {
  auto pty = sys::OpenPseudoTerminal();
  if (!pty) throw std::runtime_error("no pseudo-terminal available");
  return std::move(*pty);
}

}  // namespace

std::optional<Bytes> PeerIO::ReadRequest(int timeoutMs) {
  std::optional<Bytes> message;
  // The handler is set on each call so that it fills this call's local. The loop ends at the first
  // complete message and leaves later bytes unread.
  decoder_.SetHandler([&](const std::uint8_t* m, std::uint8_t n) { message.emplace(m, m + n); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!message && master_.valid()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{master_.get(), POLLIN, 0};
    // A timeout or an interrupted poll goes round again so the deadline is checked once more.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    std::uint8_t b = 0;
    if (::read(master_.get(), &b, 1) != 1) {
      // The port side is closed (EIO) or nothing is there yet.
      ::usleep(1000);
      continue;
    }
    received_.push_back(b);
    decoder_.FeedByte(b);
  }
  return message;
}

void PeerIO::Send(std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size() && master_.valid()) {
    const ssize_t n = ::write(master_.get(), bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else {
      // When nothing was written, it waits up to 100 ms for room and then retries; the loop ends
      // if Unplug has closed the master.
      pollfd p{master_.get(), POLLOUT, 0};
      ::poll(&p, 1, 100);
    }
  }
}

void PeerIO::SendSlowly(std::span<const std::uint8_t> bytes, int gapMs) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
    Send(bytes.subspan(i, 1));
  }
}

Bytes PeerIO::ReplyFrame(link::CommandCode code, std::span<const std::uint8_t> data,
                         std::uint8_t reserved) {
  // The message header is the command code with its high byte first, then the reserved byte, then
  // the data length. For example, code 0x0102 with three data bytes starts 01 02 00 03.
  Bytes message{static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code & 0xFF),
                reserved, static_cast<std::uint8_t>(data.size())};
  message.insert(message.end(), data.begin(), data.end());
  const auto frame = link::EncodeMessage(message);
  if (!frame) throw std::invalid_argument("reply too long for a frame");
  const auto view = frame->view();
  return Bytes(view.begin(), view.end());
}

ScriptedPeer::ScriptedPeer() : pty_(MustOpen()), io_(pty_.master) {}

void ScriptedPeer::Run(Script script) {
  // Any earlier script is finished first, since assigning over a joinable std::thread would call
  // std::terminate.
  Join();
  thread_ = std::thread([this, script = std::move(script)] { script(io_); });
}

void ScriptedPeer::Join() {
  if (thread_.joinable()) thread_.join();
}

Bytes ScriptedPeer::Unread() {
  // The script is joined first so it is not reading the same end at the same time.
  Join();
  Bytes bytes;
  std::uint8_t b = 0;
  while (pty_.master.valid() && ::read(pty_.master.get(), &b, 1) == 1) bytes.push_back(b);
  return bytes;
}

}  // namespace tarvo::testing
