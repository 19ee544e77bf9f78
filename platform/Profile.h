// INI private-profile files with the semantics the original relies on: defaults, the caller's
// buffer size cutting the value, case-insensitive section and key names, values kept byte for byte,
// and writes that go through a temporary file and a rename.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace kq::platform {

// Every function takes the file as the original names it: a bare name lives in the settings folder
// (where the original's lives in the Windows folder); a path is used as given, "\" becoming "/".
// Text that would break the file's lines (CR, LF or NUL anywhere, "=" in a key, "]" in a section
// name) is refused: the write returns false and the file stays as it was.
std::filesystem::path profilePath(const std::string& file);

// Returns the value (or the default), cut to bufferSize - 1 bytes as the caller's buffer would
// (never through the middle of a double-byte character). A value quoted on both ends loses the
// quotes; the default loses its trailing blanks.
std::string getPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, std::size_t bufferSize,
                                    const std::string& file);
// The leading decimal number of the value; the default when the key is missing or the value
// does not begin with a number.
int getPrivateProfileInt(const std::string& section, const std::string& key, int defaultValue,
                         const std::string& file);
// Creates the file and the section as needed. Returns false when the file cannot be written.
bool writePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& file);
// The same; on failure `reason` says why, for a message to the user.
bool writePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& file, std::string& reason);
// Removes the key; a missing key or file is not an error.
bool deletePrivateProfileKey(const std::string& section, const std::string& key, const std::string& file);
// Removes the section with all its keys; a missing section or file is not an error.
bool deletePrivateProfileSection(const std::string& section, const std::string& file);
// Whole sections as "key=value" lines (comments left out); a write replaces the section's lines.
std::vector<std::string> getPrivateProfileSection(const std::string& section, const std::string& file);
bool writePrivateProfileSection(const std::string& section, const std::vector<std::string>& lines,
                                const std::string& file);

} // namespace kq::platform
