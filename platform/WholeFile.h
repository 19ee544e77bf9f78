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

// The steps of writeFileAtomic apart, for a save of several files that belong together: each file is
// first written whole and flushed under a temporary name beside its target, and only when all are
// ready do the renames follow, one right after the other, and then the flush of their folders. A
// failure before the renames replaces none of them; a crash leaves the old set, or the new one but for
// the renames not yet done. A temporary that was not put in place is removed with its object.
class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile() { discard(); }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Writes `bytes` to a new temporary beside `path` (beside what it points to, when it is a link),
    // with the permissions of the file it will replace. False, with the reason, when it cannot.
    bool stage(const std::filesystem::path& path, const std::string& bytes, std::string& reason);
    // The temporary, for a writer that replaces it with a file of its own before the commit.
    const std::filesystem::path& temporary() const { return temporary_; }
    const std::filesystem::path& folder() const { return folder_; }
    // Puts the temporary in the target's place; the folder still wants syncFolder afterwards.
    bool commit(std::string& reason);
    void discard();

private:
    std::filesystem::path target_, temporary_, folder_;
    int fd_ = -1; // locked until the rename, so that no other save takes the temporary for stale
};

// Flushes a folder, so that the renames in it are on the disk. False, with the reason, when it cannot.
bool syncFolder(const std::filesystem::path& folder, std::string& reason);
// Reads a whole file as bytes; false when it cannot be opened.
bool readFile(const std::filesystem::path& path, std::string& bytes);

} // namespace kq::platform
