// Output files of the build tools.
#include "tools/kqsingle/ToolFiles.h"

#include <filesystem>
#include <system_error>

namespace kq::assembler {

void removeStaleOutput(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

} // namespace kq::assembler
