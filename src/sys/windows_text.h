// Text across the Windows API: our strings are UTF-8, the API's are UTF-16,
// and the system words its own error messages.
#pragma once

#include <string>
#include <string_view>

namespace tarvo::sys {

// Invalid UTF-8 becomes U+FFFD rather than ending the text.
std::wstring WideText(std::string_view utf8);
std::string Utf8Text(std::wstring_view wide);

// The system's message for an error code from GetLastError(), in UTF-8 and
// without its trailing line break; "error N" when the system has none.
std::string SystemMessage(unsigned long error);

}  // namespace tarvo::sys
