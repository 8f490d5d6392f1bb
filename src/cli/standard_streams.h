// Standard output made fit for the log before anything is written: the log
// goes out byte for byte (CR LF stay CR LF), and never into the serial port.
#pragma once

namespace tarvo::cli {

// False when standard output is closed, so the log could go nowhere
// (standard_streams_posix.cpp, standard_streams_win32.cpp).
bool PrepareStandardStreams();

// Standard error is a terminal (a console), where a progress bar may be drawn.
bool StandardErrorIsTerminal();

}  // namespace tarvo::cli
