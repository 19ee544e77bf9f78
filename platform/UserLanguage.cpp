// The Korean-language test over the locale variables.
#include "platform/UserLanguage.h"

#include <cstdlib>

namespace kq::platform {

// Picks one locale variable and compares its language part as a whole.
std::string_view LocaleLanguage(std::string_view locale) {
    return locale.substr(0, locale.find_first_of("_.@"));
}

bool LocaleIsKorean(const char* lcAll, const char* lcMessages, const char* lang) {
    // The first non-empty value decides alone: LC_ALL "C" gives false even when LANG is
    // "ko_KR.UTF-8".
    for (const char* v : {lcAll, lcMessages, lang})
        if (v && *v)
            return LocaleLanguage(v) == "ko";
    return false;
}

bool EnvironmentIsKorean() {
    return LocaleIsKorean(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

} // namespace kq::platform
