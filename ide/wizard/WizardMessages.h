// The setup wizard's message texts and titles, in English and Korean (UTF-8).
#pragma once

#include <string>

namespace kq {

struct WizardError {
    std::string title;
    std::string text;
};

// What the wizard reads of the product.
struct WizardProduct {
    std::string title = "Keldar Studio ";
    std::string shortName = "KELDAR ";
    std::string filePrefix = "KQ";
    bool korean = false;
};

namespace wizardmsg {

inline constexpr const char* kSetupErrorTitle = "SETUP wizard Error !";

WizardError highCounter();
WizardError pwm012();
WizardError pwm345();

// The two questions of "Replace Basic Code"; the title is the product title and a space.
std::string saveFirstQuestion(const WizardProduct& p);
std::string replaceQuestion(const WizardProduct& p);

// Wizard file errors name the project's path, with the product title + " Error !".
WizardError fileOpenError(const WizardProduct& p, const std::string& projectPath);
WizardError fileFormatError(const WizardProduct& p, const std::string& projectPath);

} // namespace wizardmsg
} // namespace kq
