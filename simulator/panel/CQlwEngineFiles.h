// The engine's own files: where Settings.txt and the simulated Windows folder lie, the dump files
// of the Storage Card and how a dump grows.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace kq {

// <application data>/Lumiscreen Simulator/Settings.txt
std::string GetEngineSettingsPath();
// <application data>/Lumiscreen Simulator/Windows, where the sample files of the test set-up lie.
std::string GetSimulatedWindowsPath();
// The Storage Card's dump files, written the panel's way (folder, "\", name).
std::string DumpRxFileName(const std::string& storageFolder);
std::string DumpTxFileName(const std::string& storageFolder);

// A dump above this size keeps only its last kDumpKeepBytes before the next append.
inline constexpr std::size_t kDumpLimitBytes = 1048576;
inline constexpr std::size_t kDumpKeepBytes = 1024;

// Appends the bytes to the dump file, creating it when missing; a file that cannot be opened is
// skipped (false).
bool AppendDumpFile(const std::filesystem::path& path, const std::string& bytes);

} // namespace kq
