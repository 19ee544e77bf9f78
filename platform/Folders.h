// Where things live: the resource folder (what the original reads from its program folder),
// the per-user build folder (what it writes there), the settings and application-data folders.
#pragma once

#include "platform/WholeFile.h"

#include <filesystem>
#include <string>

namespace kq::platform {

// The executable's folder when it holds the data files; else the source tree's data/ folder
// (running from the build tree). KQ_RESOURCE_DIR overrides both.
std::filesystem::path resourceDir();
// $XDG_CACHE_HOME/KeldarStudio/build (created on demand).
std::filesystem::path buildDir();
// $XDG_CONFIG_HOME/KeldarStudio (created on demand); where the original uses the Windows folder.
std::filesystem::path settingsDir();
// $XDG_DATA_HOME/KeldarStudio (created on demand); the libraries' application-data files.
std::filesystem::path appDataDir();
// The folder of the running executable.
std::filesystem::path executableDir();

// "\" of the original's paths becomes "/"; the trail byte of a double-byte character is never
// taken for a "\" (the code page in force, or the one given).
std::string toNativePath(std::string path);
std::string toNativePath(int codePage, std::string path);

} // namespace kq::platform
