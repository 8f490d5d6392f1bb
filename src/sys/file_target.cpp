/*
 * Finds the real file behind a chain of symbolic links, and the folder any path sits in.
 */
#include "sys/file_target.h"

namespace tarvo::sys {

namespace fs = std::filesystem;

fs::path ResolveTarget(const fs::path& path) {
  std::error_code ec;
  fs::path target = path;
  for (int hops = 0; hops < 40 && fs::is_symlink(target, ec); ++hops) {
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) break;
    // A relative link target is taken from the link's own folder, not the working one.
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;
}

fs::path FolderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

}  // namespace tarvo::sys
