// The hardware tests a station can run on each unit, and the question each
// puts to the operator with --ask.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/result.h"

namespace tarvo::station {

enum class HardwareTest { kGreenLed, kRedLed, kSound, kVibro };

struct HardwareTestInfo {
  HardwareTest test;
  std::string_view name;       // on the command line: "led1"
  std::string_view operation;  // in the registry
  int index;
  std::string_view question;  // the terminal's: "Is the green LED on?"
  std::string_view failure;   // the verdict's when the operator says no
};

const HardwareTestInfo& InfoOf(HardwareTest test);

// "led1,led2,sound,vibro", any of them, in any order, each at most once.
sys::Result<std::vector<HardwareTest>, std::string> ParseTests(std::string_view text);

}  // namespace tarvo::station
