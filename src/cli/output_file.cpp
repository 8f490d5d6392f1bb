#include "cli/output_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>

namespace tarvo::cli {

// A file of our own is made beside the target and removed again.
std::optional<std::string> CannotWrite(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path canonical = fs::weakly_canonical(path, ec);
  const fs::path target = ec ? path : canonical;
  const auto failure = [&path](int error) {
    return "cannot write " + path.string() + ": " + std::strerror(error);
  };
  if (fs::is_directory(target, ec)) return failure(EISDIR);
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
