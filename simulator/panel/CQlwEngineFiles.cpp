// Engine file locations and the dump files' append rule.
#include "simulator/panel/CQlwEngineFiles.h"

#include "framework/FxStrings.h"
#include "platform/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kq {

namespace {

std::string simulatorFolder() {
    return FxGetSpecialFolderPath(kCsidlAppData) + "/Lumiscreen Simulator";
}

// A single write may take only part of the data, so the loop moves on by what was taken. A result
// of 0 or -1 ends it with false, and bytes written before that stay in the file.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string GetEngineSettingsPath() {
    return simulatorFolder() + "/Settings.txt";
}

std::string GetSimulatedWindowsPath() {
    return simulatorFolder() + "/Windows";
}

std::string DumpRxFileName(const std::string& storageFolder) {
    return storageFolder + "\\brandel_dump_rx.txt";
}

std::string DumpTxFileName(const std::string& storageFolder) {
    return storageFolder + "\\brandel_dump_tx.txt";
}

bool AppendDumpFile(const std::filesystem::path& path, const std::string& bytes) {
    // O_RDWR because the trimming branch reads the old tail through this descriptor; O_NOFOLLOW
    // makes the open fail when the last path component is a symbolic link.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    struct stat st {};
    // The size is tested before the new bytes are added: a dump of exactly 1048576 bytes still
    // grows, while one of 1048577 keeps the 1024 bytes from offset 1047553.
    if (::fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) > kDumpLimitBytes) {
        // The kept tail and the new bytes replace the file in one step: a crash in between never
        // leaves an empty dump.
        std::string kept(kDumpKeepBytes, '\0');
        const ssize_t got =
            ::pread(fd, kept.data(), kept.size(), st.st_size - static_cast<off_t>(kDumpKeepBytes));
        ::close(fd);
        return got == static_cast<ssize_t>(kept.size()) && platform::writeFileAtomic(path, kept + bytes);
    }
    // The descriptor starts at offset 0, so without this seek the new bytes would overwrite the
    // oldest ones.
    const bool ok = ::lseek(fd, 0, SEEK_END) >= 0 && writeAll(fd, bytes.data(), bytes.size());
    ::close(fd);
    return ok;
}

} // namespace kq
