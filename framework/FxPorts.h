// The search for the machine's serial ports, by the original's port numbers: COM n is port index
// n - 1 of the platform's mapping (the user's setting, else the n-th device found). No port is
// opened.
#pragma once

#include "framework/FxStrings.h"

#include <functional>
#include <string>

namespace kq {

// Answers whether port COM n exists; tests give their own machine.
class FxPortProbe {
public:
    virtual ~FxPortProbe() = default;
    virtual bool exists(int n) = 0;
};

// The platform's answer: the device that port index n - 1 maps to exists.
class FxPlatformPortProbe : public FxPortProbe {
public:
    explicit FxPlatformPortProbe(std::string settingsFile = {}) : settingsFile_(std::move(settingsFile)) {}
    bool exists(int n) override;

private:
    std::string settingsFile_;
};

// Where the developer trace line goes; empty while developer tracing is off.
using FxTraceSink = std::function<void(const std::string&)>;

bool FxIsComPortAvailable(int n, FxPortProbe& probe);
bool FxIsComPortAvailable(int n);
// The first n from start to 255 that exists, else defaultPort.
int FxFindAvailablePort(int defaultPort, int start, FxPortProbe& probe);
int FxFindAvailablePort(int defaultPort, int start);
// prefix + n for every existing port 1..256, then the trace line with the time it took.
void FxGetAllAvailablePorts(StringArray& out, const std::string& prefix, FxPortProbe& probe,
                            const FxTraceSink& trace = {});
void FxGetAllAvailablePorts(StringArray& out, const std::string& prefix);

} // namespace kq
