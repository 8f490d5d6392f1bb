// A file a command writes only after its run, found writable before anything
// is sent.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tarvo::cli {

// Why a file could not be written at `path` afterwards: it names a folder,
// or no file can be made beside it. nullopt when it can.
std::optional<std::string> CannotWrite(const std::filesystem::path& path);

}  // namespace tarvo::cli
