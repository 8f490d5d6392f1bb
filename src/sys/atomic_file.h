// Replaces a file's contents so that a crash or a kill at any moment leaves
// either the old or the new contents on disk, never a mixture: the text goes
// to a temporary file beside the target, is flushed, renamed over the target,
// and the folder is flushed so that the rename itself survives.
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
// target is replaced. Fails with what went wrong, naming the file; the target
// is then untouched and no temporary file is left behind.
Result<void, std::string> WriteFileAtomically(const std::filesystem::path& path,
                                              std::string_view text,
                                              AtomicWriteOptions options = {});

// Removes temporaries that a killed writer left beside `path`; never `path`.
void RemoveStaleTemporaries(const std::filesystem::path& path);

}  // namespace tarvo::sys
