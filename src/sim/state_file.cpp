#include "sim/state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "sys/unique_fd.h"
#include "sys/write_all.h"
#include "sim/state_json.h"

namespace tarvo::sim {
namespace {

namespace fs = std::filesystem;
using sys::UniqueFd;

std::string Describe(const fs::path& path, const char* what) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

}  // namespace

std::optional<LoadedState> LoadStateFile(const fs::path& path, std::string& error) {
  LoadedState loaded{DefaultDeviceState(), false};
  std::error_code ec;
  if (!fs::exists(path, ec) && !ec) return loaded;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path.string();
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  const auto doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    error = path.string() + " is not valid JSON";
    return std::nullopt;
  }
  std::string why;
  if (!ApplyStateJson(doc, loaded.state, why)) {
    error = path.string() + ": " + why;
    return std::nullopt;
  }
  loaded.existed = true;
  return loaded;
}

// ".name." — where SaveStateFile writes before renaming. Built by appending:
// GCC 12 misreads `"." + std::string` at -O3 as an overlapping copy.
std::string TemporaryPrefix(const fs::path& path) {
  std::string prefix(".");
  prefix.append(path.filename().string()).append(".");
  return prefix;
}

void RemoveStaleTemporaries(const fs::path& path) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string prefix = TemporaryPrefix(path);
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The names SaveStateFile makes: the prefix and mkstemp's six characters.
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix)) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

bool SaveStateFile(const fs::path& path, const DeviceState& state, std::string& error) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // Texts are checked to be ASCII, so nothing needs replacing; replacing
  // rather than throwing keeps a bug from ending the device.
  const std::string text =
      StateToJson(state).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  std::string tempName = (folder / (TemporaryPrefix(path) + "XXXXXX")).string();
  UniqueFd fd(::mkostemp(tempName.data(), O_CLOEXEC));
  if (!fd.valid()) {
    error = Describe(tempName, "cannot create");
    return false;
  }
  const auto fail = [&](const char* what) {
    error = Describe(tempName, what);
    ::unlink(tempName.c_str());
    return false;
  };
  if (::fchmod(fd.get(), 0644) != 0) return fail("cannot set the mode of");
  if (!sys::WriteAll(fd.get(), text)) return fail("cannot write");
  // The data must be on disk before the name points at it, or a crash could
  // leave the new name on an empty file.
  if (::fsync(fd.get()) != 0) return fail("cannot flush");
  if (fd.reset() != 0) return fail("cannot close");
  if (::rename(tempName.c_str(), path.c_str()) != 0) return fail("cannot rename");

  UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid() || ::fsync(dir.get()) != 0) {
    error = Describe(folder, "cannot flush the folder");
    return false;
  }
  return true;
}

}  // namespace tarvo::sim
