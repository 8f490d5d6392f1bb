#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "cli/standard_streams.h"

namespace tarvo::cli {

// The C runtime writes text mode by default and would turn the log's CR LF
// into CR CR LF; binary mode passes every byte as the operations wrote it.
// A handle, not a small number, names the port on Windows, so a closed
// standard output cannot become the port; a missing one only loses the
// log, which the final flush reports.
bool PrepareStandardStreams() {
  if (_fileno(stdout) >= 0) (void)_setmode(_fileno(stdout), _O_BINARY);
  return true;
}

// The progress bar erases its line with an escape sequence, which a console
// understands once asked to (Windows 10 and later); where it cannot be
// asked, no bar is drawn.
bool StandardErrorIsTerminal() {
  const HANDLE console = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (console == INVALID_HANDLE_VALUE || !::GetConsoleMode(console, &mode)) return false;
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
         ::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

}  // namespace tarvo::cli
