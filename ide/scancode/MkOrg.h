// The ladder macro library "QX4MAC.INC": the AVR code of every ladder instruction, fixed for all builds.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kq::MkOrg {

// File name of the library in the program folder; the core includes it as "$QX4MAC.INC".
inline constexpr const char* kMacroLibraryName = "QX4MAC.INC";

// The whole library text: CR LF line ends, blanks only, the same for every program and model.
const std::string& MacroLibraryText();

// The macro names in the order the library defines them.
const std::vector<std::string>& MacroNames();

// Writes the library into the folder, overwriting it. A file that cannot be written is left as it is:
// the assembler then reports the missing macros against the ladder.
void WriteMacroLibrary(const std::filesystem::path& programFolder);

} // namespace kq::MkOrg
