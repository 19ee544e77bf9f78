// A device name that can be pointed at another device.
#include "testing/DeviceAlias.h"

#include <filesystem>

namespace kq::testing {

DeviceAlias::DeviceAlias() : path_((dir_ / "ttyKQ0").string()) {}

void DeviceAlias::pointTo(const std::string& device) {
    // A new link renamed over the old one: the name never goes missing in between.
    const std::filesystem::path next = dir_ / "ttyKQ0.next";
    std::filesystem::remove(next);
    std::filesystem::create_symlink(device, next);
    std::filesystem::rename(next, path_);
}

} // namespace kq::testing
