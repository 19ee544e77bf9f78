// Whole-file writes through a temporary file and a rename.
#include "tools/kqsingle/ToolFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace kq::assembler {

bool writeWholeFile(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".tmp~";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

void removeStaleOutput(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

} // namespace kq::assembler
