// Text that came from outside (a path, a device's description, a word typed
// on the command line, a key read from a file) as it may be printed on a
// terminal or into a log: a control character in it must not act on the
// terminal (ESC [2J clears it, CR overwrites the line), and bytes that are
// not UTF-8 must not come out as something else.
#pragma once

#include <string>
#include <string_view>

namespace tarvo::sys {

// `text` with every control character (C0, DEL, C1) and every byte that is
// not part of valid UTF-8 written as \xNN, one escape per byte; the rest,
// letters outside ASCII included, as it is.
std::string ShownText(std::string_view text);

// True when `text` is valid UTF-8, so that it can be put in JSON exactly.
bool IsUtf8(std::string_view text);

// True when ShownText leaves `text` as it is.
bool ShowsExactly(std::string_view text);

}  // namespace tarvo::sys
