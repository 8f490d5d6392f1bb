// A command's words, read with CLI11. The options are found in any order and
// also as --name=value; what they mean, and every message about them, stays
// with the command.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarvo::cli {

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

  // nullopt when the words fit, else what is wrong with them.
  std::optional<std::string> Parse(std::span<const std::string> args);

  // The values an option was given, in order.
  static std::vector<std::string> ValuesOf(const CLI::Option* option);
  // The last value it was given, if any.
  static std::optional<std::string> LastOf(const CLI::Option* option);

 private:
  CLI::App app_;
  std::string unknownWord_;
  bool help_ = false;
  std::vector<CLI::Option*> valueOptions_;
};

}  // namespace tarvo::cli
