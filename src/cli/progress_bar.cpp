/*
 * Keeps a one-line bar under log text on a terminal. Log erases the bar, writes the text and
 * redraws only once the text ends its line. Begin and End redraw only between log lines. Off a
 * terminal Draw does nothing, so Erase never finds a bar.
 */
#include "cli/progress_bar.h"

#include <algorithm>
#include <ostream>

namespace tarvo::cli {
namespace {

constexpr std::size_t kWidth = 30;

}  // namespace

ProgressBar::ProgressBar(std::ostream& out, bool terminal, std::size_t steps)
    : out_(out), terminal_(terminal), steps_(std::max<std::size_t>(steps, 1)) {}

ProgressBar::~ProgressBar() {
  Clear();
}

void ProgressBar::Begin(std::string_view operation) {
  operation_ = operation;
  if (!lineOpen_) Draw();
}

void ProgressBar::End() {
  // Capped at steps, so extra End calls never overfill the bar.
  done_ = std::min(done_ + 1, steps_);
  if (!lineOpen_) Draw();
}

void ProgressBar::Log(std::string_view text) {
  if (text.empty()) return;
  Erase();
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  lineOpen_ = text.back() != '\n';
  if (!lineOpen_) Draw();
  out_.flush();
}

void ProgressBar::Clear() {
  Erase();
  out_.flush();
}

// "[#########.....................]  12/48  GetApn", redrawn in place.
void ProgressBar::Draw() {
  if (!terminal_) return;
  // For example, 12 done of 48 steps fills 12 * 30 / 48 = 7 of 30 cells.
  const std::size_t filled = done_ * kWidth / steps_;
  std::string bar = "\r[";
  bar.append(filled, '#').append(kWidth - filled, '.');
  bar += "] " + std::to_string(done_) + "/" + std::to_string(steps_);
  if (!operation_.empty()) bar += "  " + operation_;
  bar += "\x1b[K";
  out_ << bar;
  out_.flush();
  drawn_ = true;
}

void ProgressBar::Erase() {
  if (!drawn_) return;
  out_ << "\r\x1b[K";
  drawn_ = false;
}

}  // namespace tarvo::cli
