// Switching the C library's message language for a test.
#include "testing/SystemLanguage.h"

#include <clocale>
#include <cstdlib>
#include <system_error>

namespace kq::testing {

ScopedSystemLanguage::ScopedSystemLanguage(const char* language) {
    savedCtype_ = std::setlocale(LC_CTYPE, nullptr);
    savedMessages_ = std::setlocale(LC_MESSAGES, nullptr);
    if (const char* old = std::getenv("LANGUAGE")) {
        hadLanguage_ = true;
        savedLanguage_ = old;
    }
    // LANGUAGE chooses the translation; the messages' locale must not be plain C for it to count,
    // and the character set of LC_CTYPE is the one the text comes in. Setting a locale also drops
    // the translations the C library had cached.
    setenv("LANGUAGE", language, 1);
    std::setlocale(LC_CTYPE, "C.UTF-8");
    std::setlocale(LC_MESSAGES, "C.UTF-8");
}

ScopedSystemLanguage::~ScopedSystemLanguage() {
    if (hadLanguage_)
        setenv("LANGUAGE", savedLanguage_.c_str(), 1);
    else
        unsetenv("LANGUAGE");
    std::setlocale(LC_CTYPE, savedCtype_.c_str());
    std::setlocale(LC_MESSAGES, savedMessages_.c_str());
}

std::string ScopedSystemLanguage::reason(int error) {
    return std::generic_category().message(error);
}

bool ScopedSystemLanguage::translates(int error) const {
    for (const char c : reason(error))
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

} // namespace kq::testing
