// The state file: the device's settings kept across runs. Every save replaces
// the file atomically, so a crash or a kill at any moment leaves either the
// previous or the new settings on disk, never a mixture or a torn file.
#pragma once

#include <filesystem>
#include <string>

#include "sim/device_state.h"
#include "sys/result.h"

namespace tarvo::sim {

struct LoadedState {
  DeviceState state;
  bool existed = false;  // false: no file yet, `state` holds the defaults
};

// The defaults overlaid with the file's settings. A missing file gives the
// defaults; an unreadable or invalid one, a folder or anything else that is
// not a regular file (a FIFO, a device), or a path whose folder does not
// exist fails with what is wrong, so that a state the user cares
// about is never silently replaced and no Set is refused for want of a place.
sys::Result<LoadedState, std::string> LoadStateFile(const std::filesystem::path& path);

// Replaces `path` atomically (see sys::WriteFileAtomically): an existing file
// keeps its mode, a symbolic link is written through, a new file is 0600.
sys::Result<void, std::string> SaveStateFile(const std::filesystem::path& path,
                                             const DeviceState& state);

}  // namespace tarvo::sim
