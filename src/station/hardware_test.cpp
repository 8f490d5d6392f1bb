/*
 * Describes the four hardware tests, each with its command-line name, registry operation and
 * index, operator question and failure text. InfoOf looks a test up by its enum value, and
 * ParseTests turns a comma-separated list of names into tests.
 */
#include "station/hardware_test.h"

#include <algorithm>
#include <array>

namespace tarvo::station {
namespace {

// The rows are in the enum's order because InfoOf uses the enum value directly as the array index.
constexpr std::array<HardwareTestInfo, 4> kTests{{
    {HardwareTest::kGreenLed, "led1", "ToggleLed", 0, "Is the green LED on?",
     "the green LED was not seen"},
    {HardwareTest::kRedLed, "led2", "ToggleLed", 1, "Is the red LED on?",
     "the red LED was not seen"},
    {HardwareTest::kSound, "sound", "SwitchOnVoice", 0, "Is the sound heard?",
     "the sound was not heard"},
    {HardwareTest::kVibro, "vibro", "SwitchOnVibro", 0, "Is the unit vibrating?",
     "the vibration was not felt"},
}};

}  // namespace

const HardwareTestInfo& InfoOf(HardwareTest test) {
  return kTests[static_cast<std::size_t>(test)];
}

sys::Result<std::vector<HardwareTest>, std::string> ParseTests(std::string_view text) {
  std::vector<HardwareTest> tests;
  // An empty text gives an empty list, and an empty name between two commas fails as unknown.
  while (!text.empty()) {
    const auto comma = text.find(',');
    const std::string_view name = text.substr(0, comma);
    const auto it = std::find_if(kTests.begin(), kTests.end(),
                                 [&](const HardwareTestInfo& info) { return info.name == name; });
    if (it == kTests.end()) {
      return sys::Fail("unknown test \"" + std::string(name) +
                       "\" (want led1, led2, sound, vibro)");
    }
    if (std::find(tests.begin(), tests.end(), it->test) != tests.end()) {
      return sys::Fail("test " + std::string(name) + " given twice");
    }
    tests.push_back(it->test);
    // With no comma left, the name just matched was the last one, so the text empties and the loop
    // ends.
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
  }
  return tests;
}

}  // namespace tarvo::station
