#include "cli/output_file.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

namespace tarvo::cli {

// What sys::WriteFileAtomically will do with `path` is tried here without
// touching it: a regular file (or a new one) needs a file of our own beside
// it, which is made and removed again; anything else is written into and
// need only be writable.
std::optional<std::string> CannotWrite(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  if (path.empty()) return "an empty path names no file";
  const auto failure = [&path](int error) {
    return "cannot write " + path.string() + ": " + std::strerror(error);
  };
  std::error_code ec;
  // Links followed as opening it will follow them.
  const fs::file_type type = fs::status(path, ec).type();
  if (!ec && type != fs::file_type::regular) {
    if (type == fs::file_type::directory) return failure(EISDIR);
#ifndef _WIN32
    if (::access(path.c_str(), W_OK) != 0) return failure(errno);
#endif
    return std::nullopt;
  }
  const fs::path canonical = fs::weakly_canonical(path, ec);
  const fs::path target = ec ? path : canonical;
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string name(1, '.');
  name.append(target.filename().string()).append(".");
  name.append(std::to_string(std::random_device()())).append(".probe");
  const fs::path probe = folder / name;
  if (fs::exists(probe, ec)) return std::nullopt;
  errno = 0;
  const bool made = std::ofstream(probe, std::ios::binary).is_open();
  const int error = errno != 0 ? errno : EACCES;
  fs::remove(probe, ec);
  if (!made) return failure(error);
  return std::nullopt;
}

}  // namespace tarvo::cli
