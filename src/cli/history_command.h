// `tarvoconfig-cli history`: what the device history holds. Lists events
// newest first, shows one event's settings before and after, writes a unit's
// service record as HTML, and tells where the store is.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace tarvo::cli {

// `args` are the words after "history". Exit status 0; 1 when the store could
// not be read or the export not written; 2 on a usage error.
int HistoryCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

void PrintHistoryHelp(std::ostream& out);

}  // namespace tarvo::cli
