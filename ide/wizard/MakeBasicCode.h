// The BASIC program that the setup wizard builds from its settings.
#pragma once

#include "ide/wizard/WizardImage.h"
#include "ide/wizard/WizardMessages.h"

#include <string>

namespace kq {

struct GeneratedProgram {
    // Every line ends in CR LF. After an error: the lines built before it, for review only.
    std::string text;
    bool failed = false;
    WizardError error;
};

// The settings as the form holds them (pin state and reserved field unused) and the pin list's
// declaration lines.
GeneratedProgram MakeBasicCode(const WizardImage& settings, const std::string& pinOutput);

} // namespace kq
