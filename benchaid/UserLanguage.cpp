// The Korean-language test over the locale variables.
#include "benchaid/UserLanguage.h"

#include <cstdlib>

namespace kq {

bool LocaleIsKorean(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* chosen = nullptr;
    for (const char* v : {lcAll, lcMessages, lang})
        if (v && *v) {
            chosen = v;
            break;
        }
    if (!chosen)
        return false;
    const std::string locale(chosen);
    const std::string language = locale.substr(0, locale.find_first_of("_.@"));
    return language == "ko";
}

bool EnvironmentIsKorean() {
    return LocaleIsKorean(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

int KoreanLanguageAnswer::Get() {
    if (!decided_) {
        decided_ = true;
        answer_ = isKorean_ && isKorean_() ? 1 : 0;
    }
    return answer_;
}

} // namespace kq
