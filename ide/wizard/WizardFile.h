// The wizard file ("WIZ1"): one set of the setup wizard's settings, little-endian.
#pragma once

#include "ide/wizard/WizardImage.h"

#include <string>

namespace kq {

inline constexpr const char* kWizardFileTag = "WIZ1";

// The file's bytes. The two text lengths count bytes; a text longer than 65535 bytes has no
// length the file can hold, and the result is then false.
bool WizardFileBytes(const WizardImage& image, std::string& bytes);

// Reads a file's bytes into the image; false (image unchanged) when they are not a wizard file
// this wizard can show. An empty alias text or pin state in the file keeps the image's own.
bool ReadWizardFile(const std::string& bytes, WizardImage& image);

} // namespace kq
