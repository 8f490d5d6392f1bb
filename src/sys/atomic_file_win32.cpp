// Atomic replacement on Windows: the text goes to a temporary file beside the
// target, is flushed to the disk, and MoveFileExW puts it in the target's
// place in one step (written through, so the move itself is on disk when it
// returns). Windows has no POSIX file modes: a new file takes its folder's
// permissions and `newFileMode` has nothing to say there.
#include <windows.h>

#include <random>

#include "sys/atomic_file.h"
#include "sys/file_target.h"
#include "sys/windows_text.h"

namespace tarvo::sys {
namespace {

namespace fs = std::filesystem;

std::string Describe(const fs::path& path, const char* what, DWORD error) {
  return std::string(what) + " " + path.string() + ": " + SystemMessage(error);
}

std::wstring TemporaryPrefix(const fs::path& path) {
  std::wstring prefix(L".");
  prefix.append(path.filename().wstring()).append(L".");
  return prefix;
}

constexpr int kSuffixLength = 6;

// A new file of our own beside the target (CREATE_NEW: never someone else's).
HANDLE CreateTemporary(const fs::path& target, fs::path& name) {
  static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 pick(seed());
  std::uniform_int_distribution<int> letter(0, 35);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring suffix;
    for (int i = 0; i < kSuffixLength; ++i) suffix += kLetters[letter(pick)];
    name = FolderOf(target) / (TemporaryPrefix(target) + suffix);
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

Result<void, std::string> WriteFileAtomically(const fs::path& path, std::string_view text,
                                              AtomicWriteOptions /*options*/) {
  if (path.empty()) return Fail(std::string("an empty path names no file"));
  const fs::path target = ResolveTarget(path);
  fs::path tempName;
  const HANDLE file = CreateTemporary(target, tempName);
  if (file == INVALID_HANDLE_VALUE) {
    return Fail(Describe(tempName, "cannot create", ::GetLastError()));
  }
  const auto fail = [&](const char* what, bool open) {
    const DWORD code = ::GetLastError();
    if (open) ::CloseHandle(file);
    ::DeleteFileW(tempName.c_str());
    return Fail(Describe(tempName, what, code));
  };
  std::size_t done = 0;
  while (done < text.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 20));
    DWORD written = 0;
    if (!::WriteFile(file, text.data() + done, chunk, &written, nullptr) || written == 0) {
      return fail("cannot write", true);
    }
    done += written;
  }
  // The data must be on disk before the name points at it.
  if (!::FlushFileBuffers(file)) return fail("cannot flush", true);
  if (!::CloseHandle(file)) return fail("cannot close", false);
  if (!::MoveFileExW(tempName.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return fail("cannot rename", false);
  }
  return {};
}

void RemoveStaleTemporaries(const fs::path& path) {
  const fs::path target = ResolveTarget(path);
  const std::wstring prefix = TemporaryPrefix(target);
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
    const std::wstring name = it->path().filename().wstring();
    if (name.size() == prefix.size() + kSuffixLength && name.starts_with(prefix)) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

}  // namespace tarvo::sys
