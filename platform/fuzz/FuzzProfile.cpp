// libFuzzer target for the INI reader and writer: any bytes on disk are read and rewritten safely.
#include "platform/Profile.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

// Writes each input to a file, reads it through the profile functions, then stores a value and
// reads it back; a broken expectation aborts, which libFuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made once per process; later inputs overwrite the same file.
    static const std::string path = [] {
        char name[] = "/tmp/kqfuzz-profile-XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        return std::string(name);
    }();
    {
        // The inner scope closes the stream, so the bytes are in the file before the first read.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    using namespace kq::platform;
    std::string v = getPrivateProfileString("Setup", "PortNum", "d", 8, path);
    if (v.size() > 7)
        std::abort();
    (void)getPrivateProfileInt("Setup", "Csai", 400, path);
    (void)getPrivateProfileSection("LastOpen", path);
    if (!writePrivateProfileString("Setup", "PortNum", "3", path))
        std::abort();
    // Whatever the input held, the value just written must be the one found.
    if (getPrivateProfileInt("Setup", "PortNum", -1, path) != 3)
        std::abort();
    return 0;
}
