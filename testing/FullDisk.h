// A folder on a disk that the test can make full: a small tmpfs mounted for the test where the
// process may mount one, else an ordinary folder whose writes the process's file-size limit refuses
// while the disk is "full". Either way a save into it fails the way a full disk makes it fail.
#pragma once

#include "testing/TempDir.h"

#include <cerrno>
#include <filesystem>
#include <string>

namespace kq::testing {

class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    const std::filesystem::path& folder() const { return dir_.path(); }
    // True when the folder is a tmpfs of its own (a real "No space left on device").
    bool mounted() const { return mounted_; }
    // What a write refused by this disk is told: "No space left on device" or "File too large".
    const char* reason() const { return mounted_ ? "No space left on device" : "File too large"; }
    // The error number of such a write (ENOSPC or EFBIG), for its reason in another language.
    int error() const { return mounted_ ? ENOSPC : EFBIG; }
    // The message a window shows when a save of `path` on this disk fails.
    std::string saveErrorText(const std::string& path) const {
        return "File Save Error :" + path + "\r\n" + reason();
    }
    // From here on no byte more can be written into the folder, until free().
    void fill();
    void free();

private:
    TempDir dir_;
    bool mounted_ = false;
    bool full_ = false;
    unsigned long long savedLimit_ = 0;
    void (*savedSignal_)(int) = nullptr;
};

} // namespace kq::testing
