// A program's words, read with CLI11: the command line's commands and the
// simulator's options. The options are found in any order and also as
// --name=value; what they mean, and every message about them, stays with the
// program.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sys/result.h"

namespace tarvo::cmdline {

class CommandWords {
 public:
  // `unknownWord` opens the message about a word no option takes.
  explicit CommandWords(std::string unknownWord = "unknown option ");

  // --help and -h.
  bool help() const { return help_; }
  void Flag(const std::string& names, bool& target);
  // An option with a value, which may be given more than once.
  CLI::Option* Value(const std::string& name);
  // Words that are not options, in order.
  void Words(std::vector<std::string>& target);

  // Whether the words fit: no word CLI11 refuses, none that no option takes,
  // and (with `checkValues`) no value option without its value. A program
  // that reads its values one by one checks each with CheckValue instead, so
  // that the first problem in its order is the one it reports.
  sys::Result<void, std::string> Parse(std::span<const std::string> args, bool checkValues = true);
  // Fails with "NAME needs a value" when `option` appeared without one.
  sys::Result<void, std::string> CheckValue(const CLI::Option* option) const;

  // The values an option was given, in order.
  static std::vector<std::string> ValuesOf(const CLI::Option* option);
  // The last value it was given, if any.
  static std::optional<std::string> LastOf(const CLI::Option* option);

 private:
  CLI::App app_;
  std::string unknownWord_;
  bool help_ = false;
  std::vector<CLI::Option*> valueOptions_;
  std::vector<std::string> args_;  // as Parse was given them
};

}  // namespace tarvo::cmdline
