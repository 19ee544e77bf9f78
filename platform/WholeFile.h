// Whole-file reads and atomic whole-file writes; no other part of the platform layer is needed, so the
// build tools compile this file into themselves.
#pragma once

#include <filesystem>
#include <string>

namespace kq::platform {

// Writes a whole file through a temporary file in the same folder, flushed to the disk, and a rename,
// so that a crash or a power loss leaves the old file or the new one, never half of one or an empty
// one. Returns false (and leaves any old file as it was) on failure.
bool writeFileAtomic(const std::filesystem::path& path, const std::string& bytes);
// Reads a whole file as bytes; false when it cannot be opened.
bool readFile(const std::filesystem::path& path, std::string& bytes);

} // namespace kq::platform
