// Backup file names, and taking a backup with the pruning of older ones.
#include "editor/engine/CEdtBackupFiles.h"

#include "editor/engine/EngineUtil.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

namespace kq::edt {

// Turns times into backup names and back, and manages a folder by those names. TakeBackup writes
// the new file first, then lists the folder, keeps the names that RSFNameToRSTime accepts and
// sorts them. The digits run from year down to second, so name order is time order and the newest
// backup is last.
std::string RSTimeToRSFName(const CFtSecond& time) {
    const std::string digits = time.Format(false);
    if (digits.size() != 14)
        return "Error.txt";
    return "Backup_" + digits.substr(0, 8) + "_" + digits.substr(8, 6) + ".txt";
}

bool RSFNameToRSTime(const std::string& name, CFtSecond& time) {
    // The length is tested first so that the fixed offsets exist: 7 + 8 + 1 + 6 + 4 = 26
    // characters.
    if (name.size() != 26 || name.compare(0, 7, "Backup_") != 0 || name[15] != '_' ||
        name.compare(22, 4, ".txt") != 0)
        return false;
    const std::string digits = name.substr(7, 8) + name.substr(16, 6);
    if (!std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return false;
    time.ParseDateTimeName(digits);
    return true;
}

bool TakeBackup(const std::string& folder, const std::string& text, const CFtSecond& time) {
    std::string path, reason;
    return TakeBackup(folder, text, time, path, reason);
}

bool TakeBackup(const std::string& folder, const std::string& text, const CFtSecond& time, std::string& path,
                std::string& reason) {
    path = folder + "/" + RSTimeToRSFName(time);
    const bool written = FxWriteTextFile(path, text, reason);
    std::vector<std::string> names;
    FxListFolder(folder, names, false, false, false);
    CFtSecond ignored;
    std::erase_if(names, [&](const std::string& n) { return !RSFNameToRSTime(n, ignored); });
    std::sort(names.begin(), names.end());
    std::error_code ec;
    // Only the two newest are compared; when they are equal the newer goes, so the older time
    // stays.
    if (names.size() >= 2 &&
        FxFilesEqual(folder + "/" + names.back(), folder + "/" + names[names.size() - 2])) {
        std::filesystem::remove(folder + "/" + names.back(), ec);
        names.pop_back();
    }
    // With 23 names, i runs from 0 to 2 and the three oldest go. The error code keeps a failed
    // removal from throwing.
    for (std::size_t i = 0; i + kBackupsKept < names.size(); ++i)
        std::filesystem::remove(folder + "/" + names[i], ec);
    return written;
}

} // namespace kq::edt
