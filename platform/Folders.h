// Where things live: the resource folder (what the original reads from its program folder),
// the per-user build folder (what it writes there), the settings and application-data folders.
#pragma once

#include "platform/WholeFile.h"

#include <filesystem>
#include <string>
#include <string_view>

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

// Names between the code page and the disk. The system keeps a name as code-page text; the disk's
// names are UTF-8. A name becomes the disk's form where it opens, creates, lists or removes a file
// (separators by characters as above, then UTF-8), and a name from the disk or a file dialog comes
// back into the code page where the system keeps it as text: a message, a folder line, a command.
// Bytes that do not convert become '?', as everywhere text changes form.
std::string toDiskName(std::string_view name);
std::string toDiskName(int codePage, std::string_view name);
std::string fromDiskName(std::string_view diskName);
std::string fromDiskName(int codePage, std::string_view diskName);

} // namespace kq::platform
