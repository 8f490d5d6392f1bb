// Where a file that is replaced whole really lives, for both platforms'
// atomic writers.
#pragma once

#include <filesystem>

namespace tarvo::sys {

// The file the bytes really go to: a symbolic link is followed (a chain of
// them too, up to 40), so the user's link survives the rename.
std::filesystem::path ResolveTarget(const std::filesystem::path& path);

// The folder `path` is in: "." for a bare file name.
std::filesystem::path FolderOf(const std::filesystem::path& path);

}  // namespace tarvo::sys
