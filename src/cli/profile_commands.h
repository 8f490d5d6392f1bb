// `tarvoconfig-cli read`, `write` and `diff`: a device's settings into a
// profile, a profile into a device with every setting read back, and the two
// compared. Each connects first and disconnects at the end; the log goes to
// standard error. Exit status 0 on success, 1 for a failure on the device's
// side or a difference, 2 for a usage error, a bad profile or a port that
// cannot be opened (nothing is sent then), 128 + signal when interrupted.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "cli/device_session.h"

namespace tarvo::cli {

// `args` are the words after the command's name.
int ReadCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                const SessionOptions& options = {});
int WriteCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                 const SessionOptions& options = {});
int DiffCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                const SessionOptions& options = {});

void PrintReadHelp(std::ostream& out);
void PrintWriteHelp(std::ostream& out);
void PrintDiffHelp(std::ostream& out);

}  // namespace tarvo::cli
