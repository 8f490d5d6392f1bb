// Outside text as it is printed: control characters and broken UTF-8 come
// out as escapes, everything else exactly.
#include "sys/shown_text.h"

#include <gtest/gtest.h>

namespace tarvo::sys {
namespace {

TEST(ShownText, ControlCharactersAndBrokenUtf8AreEscapedTheRestKept) {
  const struct {
    std::string_view given, shown;
    bool utf8;
  } cases[] = {
      {"/dev/ttyUSB0", "/dev/ttyUSB0", true},
      {"caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x93\xA1", "caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x93\xA1",
       true},
      {"\x1b[2J", "\\x1b[2J", true},
      {"apn\r\nnet\t\x7f", "apn\\x0d\\x0anet\\x09\\x7f", true},
      {std::string_view("a\0b", 3), "a\\x00b", true},
      {"\xC2\x9B"
       "2J",
       "\\xc2\\x9b2J", true},                      // C1: a CSI of its own
      {"t\xE9x", "t\\xe9x", false},                // Latin-1, not UTF-8
      {"\xC0\xAF", "\\xc0\\xaf", false},           // over-long "/"
      {"\xED\xA0\x80", "\\xed\\xa0\\x80", false},  // a surrogate
      {"\xE2\x86", "\\xe2\\x86", false},           // cut short
      {"\x80z", "\\x80z", false},                  // a stray continuation byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.shown));
    EXPECT_EQ(ShownText(c.given), c.shown);
    EXPECT_EQ(IsUtf8(c.given), c.utf8);
    EXPECT_EQ(ShowsExactly(c.given), c.given == c.shown);
  }
}

}  // namespace
}  // namespace tarvo::sys
