// Whether the user's language is Korean, decided once per process from the locale.
#pragma once

#include <functional>
#include <string>

namespace kq {

// The language the user reads messages in: LC_ALL, else LC_MESSAGES, else LANG (the first that is
// set and not empty). True when its language part is "ko" ("ko_KR.UTF-8", "ko").
bool LocaleIsKorean(const char* lcAll, const char* lcMessages, const char* lang);
// The same from the process environment.
bool EnvironmentIsKorean();

// The answer is taken at the first question and kept, so the interface language cannot change
// under a running IDE.
class KoreanLanguageAnswer {
public:
    explicit KoreanLanguageAnswer(std::function<bool()> isKorean = EnvironmentIsKorean)
        : isKorean_(std::move(isKorean)) {}
    // 1 for Korean, else 0.
    int Get();

private:
    std::function<bool()> isKorean_;
    bool decided_ = false;
    int answer_ = 0;
};

} // namespace kq
