// INI private-profile files with the semantics the original relies on: defaults, the caller's
// buffer size cutting the value, case-insensitive section and key names, values kept byte for byte,
// and writes that go through a temporary file and a rename.
#pragma once

#include <string>
#include <vector>

namespace kq::platform {

// Returns the value (or the default), cut to bufferSize - 1 bytes as the caller's buffer would.
std::string getPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, std::size_t bufferSize,
                                    const std::string& file);
// The leading decimal number of the value; the default when the key is missing.
int getPrivateProfileInt(const std::string& section, const std::string& key, int defaultValue,
                         const std::string& file);
// Creates the file and the section as needed. Returns false when the file cannot be written.
bool writePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& file);
// Removes the key; a missing key or file is not an error.
bool deletePrivateProfileKey(const std::string& section, const std::string& key, const std::string& file);
// Whole sections as "key=value" lines.
std::vector<std::string> getPrivateProfileSection(const std::string& section, const std::string& file);
bool writePrivateProfileSection(const std::string& section, const std::vector<std::string>& lines,
                                const std::string& file);

} // namespace kq::platform
