#include "cmdline/command_words.h"

#include <algorithm>

namespace tarvo::cmdline {

CommandWords::CommandWords(std::string unknownWord) : unknownWord_(std::move(unknownWord)) {
  app_.set_help_flag();
  app_.allow_extras();
  app_.add_flag("-h,--help", help_);
}

void CommandWords::Flag(const std::string& names, bool& target) {
  app_.add_flag(names, target);
}

// A value option may appear without its value: CLI11 then records an empty
// one, which CheckValue tells from a value given empty.
CLI::Option* CommandWords::Value(const std::string& name) {
  CLI::Option* option =
      app_.add_option(name)->expected(0, 1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  valueOptions_.push_back(option);
  return option;
}

void CommandWords::Words(std::vector<std::string>& target) {
  app_.add_option("words", target);
}

sys::Result<void, std::string> CommandWords::Parse(std::span<const std::string> args,
                                                   bool checkValues) {
  args_.assign(args.begin(), args.end());
  // CLI11 takes the words last first.
  std::vector<std::string> words(args.rbegin(), args.rend());
  try {
    app_.parse(words);
  } catch (const CLI::ParseError& e) {
    return sys::Fail(std::string(e.what()));
  }
  if (!app_.remaining().empty()) return sys::Fail(unknownWord_ + app_.remaining().front());
  if (checkValues) {
    for (const CLI::Option* option : valueOptions_) {
      if (auto checked = CheckValue(option); !checked) return checked;
    }
  }
  return {};
}

sys::Result<void, std::string> CommandWords::CheckValue(const CLI::Option* option) const {
  const auto& values = option->results();
  if (std::find(values.begin(), values.end(), "") == values.end()) return {};
  // Under whichever of its names it was given: -o as well as --output.
  for (std::size_t i = 0; i < args_.size(); ++i) {
    const bool named = args_[i].starts_with("-") && option->check_name(args_[i]);
    if (named && (i + 1 == args_.size() || args_[i + 1].starts_with("-"))) {
      return sys::Fail(args_[i] + " needs a value");
    }
  }
  return {};
}

std::vector<std::string> CommandWords::ValuesOf(const CLI::Option* option) {
  return option->results();
}

std::optional<std::string> CommandWords::LastOf(const CLI::Option* option) {
  if (option->results().empty()) return std::nullopt;
  return option->results().back();
}

}  // namespace tarvo::cmdline
