#include "link/open_failure.h"

#include <grp.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace tarvo::link {
namespace {

// The group that may open the port: the device's own, "dialout" where the
// device cannot be looked at or belongs to root's group.
std::string PortGroup(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || st.st_gid == 0) return "dialout";
  group entry{};
  group* found = nullptr;
  char buffer[1024];
  if (::getgrgid_r(st.st_gid, &entry, buffer, sizeof buffer, &found) != 0 || !found) {
    return "dialout";
  }
  return found->gr_name;
}

}  // namespace

OpenFailure ClassifyOpenFailure(int error, const std::string& path) {
  switch (error) {
    case EBUSY:
      return {OpenFailureKind::kHeld, "it is held by another program"};
    case EACCES:
    case EPERM: {
      const std::string group = PortGroup(path);
      return {OpenFailureKind::kPermission, "permission denied: join the group " + group +
                                                " (sudo usermod -aG " + group +
                                                " $USER), then log in again"};
    }
    case ENOENT:
      return {OpenFailureKind::kMissing, "there is no such port"};
    case ENODEV:
    case ENXIO:
    case EIO:
      return {OpenFailureKind::kGone, "the port is gone"};
    default:
      return {OpenFailureKind::kOther, std::strerror(error)};
  }
}

}  // namespace tarvo::link
