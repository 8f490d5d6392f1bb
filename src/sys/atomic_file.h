// Replaces a file's contents so that a crash or a kill at any moment leaves
// either the old or the new contents on disk, never a mixture: the text goes
// to a temporary file beside the target, is flushed, renamed over the target,
// and the folder is flushed so that the rename itself survives.
//
// Only a regular file (or one not made yet) is replaced so. Anything else
// that can be written (a pipe, a FIFO, a terminal, a device, /dev/stdout) is
// written into as it stands: renaming over it would put a plain file where
// the system or another program expects that thing. A FIFO that nobody reads
// fails at once rather than wait: the programs that write these files hold
// SIGINT and SIGTERM for their own use, so a wait there could not be ended.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "sys/result.h"

namespace tarvo::sys {

struct AtomicWriteOptions {
  // Mode of a file that does not exist yet; an existing file keeps its own.
  mode_t newFileMode = 0600;
};

// A target that is a symbolic link is written through: the link stays and its
// target is replaced. An empty path and a folder are refused. Fails with what
// went wrong, naming the file; a replaced target is then untouched and no
// temporary file is left behind.
Result<void, std::string> WriteFileAtomically(const std::filesystem::path& path,
                                              std::string_view text,
                                              AtomicWriteOptions options = {});

// Removes temporaries that a killed writer left beside `path`; never `path`.
void RemoveStaleTemporaries(const std::filesystem::path& path);

}  // namespace tarvo::sys
