#include "cli/output_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarvo::cli {

std::optional<std::string> CannotWrite(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path canonical = fs::weakly_canonical(path, ec);
  const fs::path target = ec ? path : canonical;
  int error = 0;
  if (fs::is_directory(target, ec)) {
    error = EISDIR;
  } else {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string probe = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
      error = errno;
    } else {
      ::close(fd);
      ::unlink(probe.c_str());
    }
  }
  if (error == 0) return std::nullopt;
  return "cannot write " + path.string() + ": " + std::strerror(error);
}

}  // namespace tarvo::cli
