// A device name that stays while the device behind it changes, as /dev/ttyUSB0 does for an adapter
// that is pulled and plugged in again: a link in a folder of its own.
#pragma once

#include "testing/TempDir.h"

#include <string>

namespace kq::testing {

class DeviceAlias {
public:
    DeviceAlias();
    const std::string& path() const { return path_; }
    // From now on the name opens `device`: another pseudo-terminal stands for the line come back.
    void pointTo(const std::string& device);

private:
    TempDir dir_;
    std::string path_;
};

} // namespace kq::testing
