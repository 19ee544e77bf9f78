// Whole-file reads and atomic whole-file writes; no other part of the platform layer is needed, so the
// build tools compile this file into themselves.
#pragma once

#include <filesystem>
#include <string>

namespace kq::platform {

// Writes a whole file through a temporary file in the same folder, flushed to the disk, and a rename
// that is itself flushed with the folder, so that a crash or a power loss leaves the old file or the
// new one, never half of one or an empty one. Returns false (and leaves any old file as it was) on
// failure; `reason` then says why ("No space left on device"). A folder that cannot be flushed after
// the rename is a failure too, though the new file is in place: nobody can say it will stay.
// Temporaries of the same target that a killed save left behind are removed on the way: only those
// that no live writer holds (a writer keeps its temporary locked until the rename) and that are older
// than kStaleTemporarySeconds, so a writer that has just created its file is never touched.
bool writeFileAtomic(const std::filesystem::path& path, const std::string& bytes, std::string& reason);
bool writeFileAtomic(const std::filesystem::path& path, const std::string& bytes);
inline constexpr int kStaleTemporarySeconds = 60;
// Reads a whole file as bytes; false when it cannot be opened.
bool readFile(const std::filesystem::path& path, std::string& bytes);

} // namespace kq::platform
