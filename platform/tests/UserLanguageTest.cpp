// The one Korean-language test of the system, over the locale variables.
#include "platform/UserLanguage.h"

#include <gtest/gtest.h>

namespace kq::platform {
namespace {

TEST(UserLanguageTest, KoreanWhenTheMessageLocaleIsKorean) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        bool korean;
    };
    // The first variable that is set decides: "C" in lcAll hides a Korean lang, and an English
    // lcMessages does too. The language code must match whole, so "kok_IN" is not Korean although
    // it begins with "ko".
    const Case cases[] = {
        {nullptr, nullptr, "ko_KR.UTF-8", true},
        {nullptr, nullptr, "ko_KR.EUC-KR", true},
        {nullptr, nullptr, "ko", true},
        {nullptr, nullptr, "kok_IN", false},
        {nullptr, nullptr, "en_US.UTF-8", false},
        {nullptr, nullptr, nullptr, false},
        {"C", nullptr, "ko_KR.UTF-8", false},
        {"", "ko_KR.UTF-8", "en_US.UTF-8", true},
        {nullptr, "en_GB.UTF-8", "ko_KR.UTF-8", false},
        {"ko_KR@euro", nullptr, nullptr, true},
    };
    // Null stands for an unset variable; the message prints "-" for it, because a null pointer
    // must not be streamed.
    for (const Case& c : cases)
        EXPECT_EQ(LocaleIsKorean(c.lcAll, c.lcMessages, c.lang), c.korean)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
}

} // namespace
} // namespace kq::platform
