// The state file: the device's settings kept across runs. Every save replaces
// the file atomically, so a crash or a kill at any moment leaves either the
// previous or the new settings on disk, never a mixture or a torn file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "sim/device_state.h"

namespace tarvo::sim {

struct LoadedState {
  DeviceState state;
  bool existed = false;  // false: no file yet, `state` holds the defaults
};

// The defaults overlaid with the file's settings. A missing file gives the
// defaults; an unreadable or invalid one gives nullopt and `error`, so that a
// state the user cares about is never silently replaced.
std::optional<LoadedState> LoadStateFile(const std::filesystem::path& path, std::string& error);

// Writes a temporary file beside `path`, flushes it to disk, renames it over
// `path` and flushes the folder, so that the rename itself survives a crash.
bool SaveStateFile(const std::filesystem::path& path, const DeviceState& state, std::string& error);

// Removes temporaries that a killed run left beside `path`; the state file
// itself is never touched.
void RemoveStaleTemporaries(const std::filesystem::path& path);

}  // namespace tarvo::sim
