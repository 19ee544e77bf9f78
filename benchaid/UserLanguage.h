// Whether the user's language is Korean, decided once per process.
#pragma once

#include "platform/UserLanguage.h"

#include <functional>

namespace kq {

// The answer is taken at the first question and kept, so the interface language cannot change
// under a running IDE.
class KoreanLanguageAnswer {
public:
    explicit KoreanLanguageAnswer(std::function<bool()> isKorean = platform::EnvironmentIsKorean)
        : isKorean_(std::move(isKorean)) {}
    // 1 for Korean, else 0.
    int Get();

private:
    std::function<bool()> isKorean_;
    bool decided_ = false;
    int answer_ = 0;
};

} // namespace kq
