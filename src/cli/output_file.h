// A file a command writes only after its run, found writable before anything
// is sent.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tarvo::cli {

// Why a file could not be written at `path` afterwards: the path is empty or
// names a folder, what it names (a FIFO, a device) is not writable, or no
// file can be made beside a regular one. nullopt when it can.
std::optional<std::string> CannotWrite(const std::filesystem::path& path);

}  // namespace tarvo::cli
