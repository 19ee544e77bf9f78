// Serial port enumeration over the platform's port mapping.
#include "framework/FxPorts.h"

#include "framework/FxFormatPaddedNumber.h"
#include "framework/FxTraceClient.h"
#include "platform/SerialPort.h"

#include <chrono>
#include <sys/stat.h>

namespace kq {

// Finds serial ports by asking a probe about one port number after another. The overloads without
// a probe argument build an FxPlatformPortProbe for the call and pass it on. That probe turns the
// number into a zero-based index (port 1 is index 0) and only checks that the device path exists,
// without opening it, so a port in use still counts.
bool FxPlatformPortProbe::exists(int n) {
    if (n < 1)
        return false;
    const std::string device = platform::serialDevicePath(n - 1, settingsFile_);
    struct stat st {};
    return !device.empty() && ::stat(device.c_str(), &st) == 0;
}

bool FxIsComPortAvailable(int n, FxPortProbe& probe) {
    return probe.exists(n);
}

bool FxIsComPortAvailable(int n) {
    FxPlatformPortProbe probe;
    return FxIsComPortAvailable(n, probe);
}

int FxFindAvailablePort(int defaultPort, int start, FxPortProbe& probe) {
    // A start above 255 skips the loop and gives defaultPort, which is returned without being
    // probed.
    for (int n = start; n <= 255; ++n)
        if (FxIsComPortAvailable(n, probe))
            return n;
    return defaultPort;
}

int FxFindAvailablePort(int defaultPort, int start) {
    FxPlatformPortProbe probe;
    return FxFindAvailablePort(defaultPort, start, probe);
}

void FxGetAllAvailablePorts(StringArray& out, const std::string& prefix, FxPortProbe& probe,
                            const FxTraceSink& trace) {
    const auto began = std::chrono::steady_clock::now();
    out.clear();
    // Runs to 256, one further than FxFindAvailablePort searches.
    for (int n = 1; n <= 256; ++n)
        if (FxIsComPortAvailable(n, probe))
            out.push_back(prefix + FxFormatPaddedNumber(n, 10, -1));
    // An empty sink skips the timing message; the list is already complete.
    if (trace) {
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began)
                .count();
        trace("GetAllAvailablePorts took " + FxFormatPaddedNumber(static_cast<int>(took), 10, -1));
    }
}

void FxGetAllAvailablePorts(StringArray& out, const std::string& prefix) {
    FxPlatformPortProbe probe;
    FxGetAllAvailablePorts(out, prefix, probe,
                           [](const std::string& line) { FxTraceSend(line.c_str(), false); });
}

} // namespace kq
