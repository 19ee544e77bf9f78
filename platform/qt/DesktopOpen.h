// Opening a file or an address with the program the desktop has for it.
#pragma once

#include <string>

namespace kq::platform {

// An address with "://" opens as it is, anything else as a local file. False when the desktop has
// no program for it.
bool openWithDesktop(const std::string& fileOrUrl);

} // namespace kq::platform
