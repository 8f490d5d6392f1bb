/*
 * Serves the station from a terminal: verdict lines go to `out` and problems to `err`, each
 * written whole under outputMutex_ so lines from concurrent units never mix. Ask holds askMutex_,
 * so only one question waits at a time. ReadLine polls the input together with an eventfd that
 * Interrupt writes, which lets a signal handler end a waiting question.
 */
#include "cli/terminal_front_end.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ostream>

#include "sys/shown_text.h"

namespace tarvo::cli {

TerminalFrontEnd::TerminalFrontEnd(std::ostream& out, std::ostream& err, int input)
    : out_(out), err_(err), input_(input), interrupted_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void TerminalFrontEnd::UnitEnded(const station::UnitReport& report) {
  std::lock_guard lock(outputMutex_);
  out_ << sys::ShownText(station::VerdictLine(report)) << "\n" << std::flush;
}

void TerminalFrontEnd::Problem(std::string_view line) {
  std::lock_guard lock(outputMutex_);
  err_ << "tarvoconfig-cli: " << sys::ShownText(line) << "\n" << std::flush;
}

void TerminalFrontEnd::Stopping() {
  Problem("stopping: the units at work end their step and are disconnected");
}

void TerminalFrontEnd::Interrupt() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(interrupted_.get(), &one, sizeof one);
}

std::optional<std::string> TerminalFrontEnd::ReadLine() {
  std::string line;
  for (;;) {
    // The eventfd is never read back, so after one Interrupt every later ReadLine returns nullopt
    // at once.
    pollfd fds[2] = {{input_, POLLIN, 0}, {interrupted_.get(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (fds[1].revents != 0) return std::nullopt;
    char c = 0;
    // One byte per read, so nothing after the newline is taken from the input.
    const ssize_t n = ::read(input_, &c, 1);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return std::nullopt;
    if (c == '\n') return line;
    // Bytes past 64 are dropped, but the line still ends at its newline.
    if (line.size() < 64) line += c;
  }
}

std::optional<bool> TerminalFrontEnd::Ask(const std::string& port, const std::string& imei,
                                          station::HardwareTest test) {
  std::lock_guard ask(askMutex_);
  const std::string question = std::string(station::InfoOf(test).question);
  for (;;) {
    {
      std::lock_guard lock(outputMutex_);
      out_ << sys::ShownText(port + " IMEI " + imei + ": " + question) << " [y/n] " << std::flush;
    }
    const auto answer = ReadLine();
    if (!answer) return std::nullopt;
    std::string word = *answer;
    // A CR LF line end leaves a CR, which is removed here.
    if (!word.empty() && word.back() == '\r') word.pop_back();
    if (word == "y" || word == "Y" || word == "yes") return true;
    // Any other answer, an empty line included, asks the question again.
    if (word == "n" || word == "N" || word == "no") return false;
  }
}

}  // namespace tarvo::cli
