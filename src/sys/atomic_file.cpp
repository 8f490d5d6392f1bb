#include "sys/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sys/file_target.h"
#include "sys/unique_fd.h"
#include "sys/write_all.h"

namespace tarvo::sys {
namespace {

namespace fs = std::filesystem;

std::string Describe(const fs::path& path, const char* what, int error) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

// ".name." — where the temporaries beside `path` begin. Built by appending:
// GCC 12 misreads `"." + std::string` at -O3 as an overlapping copy.
std::string TemporaryPrefix(const fs::path& path) {
  std::string prefix(".");
  prefix.append(path.filename().string()).append(".");
  return prefix;
}

// Writes into what is not a regular file (a pipe, a FIFO, a terminal, a
// device) as it stands: no temporary, no rename, no flush to a disk.
Result<void, std::string> WriteInPlace(const fs::path& path, std::string_view text) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) {
    // A FIFO without a reader answers a non-blocking open so.
    return Fail(errno == ENXIO ? path.string() + ": nobody reads it"
                               : Describe(path, "cannot open", errno));
  }
  // The open alone was not to wait; the writing may, as for any pipe.
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  if (!WriteAll(fd.get(), text)) return Fail(Describe(path, "cannot write", errno));
  if (fd.reset() != 0) return Fail(Describe(path, "cannot close", errno));
  return {};
}

}  // namespace

Result<void, std::string> WriteFileAtomically(const fs::path& path, std::string_view text,
                                              AtomicWriteOptions options) {
  if (path.empty()) return Fail(std::string("an empty path names no file"));
  // stat() follows every link the way open() will, /proc/self/fd's too,
  // which name no file that a rename could replace.
  struct stat named {};
  if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
    if (S_ISDIR(named.st_mode)) return Fail(Describe(path, "cannot write", EISDIR));
    return WriteInPlace(path, text);
  }
  const fs::path target = ResolveTarget(path);
  const fs::path folder = FolderOf(target);

  // Keep the mode of what is replaced: a file holding passwords that its
  // owner made private must not become readable by others.
  mode_t mode = options.newFileMode;
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) mode = existing.st_mode & 07777;

  std::string tempName = (folder / (TemporaryPrefix(target) + "XXXXXX")).string();
  UniqueFd fd(::mkostemp(tempName.data(), O_CLOEXEC));
  if (!fd.valid()) return Fail(Describe(tempName, "cannot create", errno));
  const auto fail = [&](const char* what) {
    std::string error = Describe(tempName, what, errno);
    ::unlink(tempName.c_str());
    return Fail(std::move(error));
  };
  if (::fchmod(fd.get(), mode) != 0) return fail("cannot set the mode of");
  if (!WriteAll(fd.get(), text)) return fail("cannot write");
  // The data must be on disk before the name points at it, or a crash could
  // leave the new name on an empty file.
  if (::fsync(fd.get()) != 0) return fail("cannot flush");
  if (fd.reset() != 0) return fail("cannot close");
  // Never over anything but a file: something else may have taken the name
  // while the text was written.
  struct stat now {};
  if (::lstat(target.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
    ::unlink(tempName.c_str());
    return Fail(target.string() + " is no longer a regular file, so it is not replaced");
  }
  if (::rename(tempName.c_str(), target.c_str()) != 0) return fail("cannot rename");

  UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid() || ::fsync(dir.get()) != 0) {
    return Fail(Describe(folder, "cannot flush the folder", errno));
  }
  return {};
}

void RemoveStaleTemporaries(const fs::path& path) {
  const fs::path target = ResolveTarget(path);
  const std::string prefix = TemporaryPrefix(target);
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The names WriteFileAtomically makes: the prefix and mkstemp's six characters.
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

}  // namespace tarvo::sys
