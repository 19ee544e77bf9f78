// Timed backups of the editor text: the backup file names, and taking one backup with the
// pruning of older ones.
#pragma once

#include "framework/CFtSecond.h"

#include <string>

namespace kq::edt {

// "Backup_" + YYYYMMDD + "_" + HHMMSS + ".txt"; "Error.txt" when the time has no 14-digit form.
std::string RSTimeToRSFName(const CFtSecond& time);
// Reads a backup name back into a time. Only names of exactly the form the engine writes count,
// so that pruning never touches another file that happens to have 26 characters.
bool RSFNameToRSTime(const std::string& name, CFtSecond& time);

// Writes the text as the backup of that time into the folder (created when missing), drops it
// again when it equals the previous backup, and keeps the 20 newest backups. Files that are no
// backups of the engine are left alone. False when the backup could not be written.
bool TakeBackup(const std::string& folder, const std::string& text, const CFtSecond& time);
// The same; on failure the backup's path and the reason are left in `path` and `reason`.
bool TakeBackup(const std::string& folder, const std::string& text, const CFtSecond& time, std::string& path,
                std::string& reason);

constexpr int kBackupsKept = 20;

} // namespace kq::edt
