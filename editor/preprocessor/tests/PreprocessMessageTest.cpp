// The message a user reads for an error record, in both languages.
#include "PreprocTestSupport.h"

#include "editor/preprocessor/PreprocessMessage.h"

#include <cstdlib>
#include <utility>

namespace kq::edt::test {
namespace {

TEST(PreprocessMessage, BothLanguages) {
    struct Case {
        std::string record;
        std::string english;
        std::string korean; // UTF-8 here; the message itself is code page 949
    };
    const Case cases[] = {
        {"", "", ""},
        {expectedError(2), "Cannot save the preprocessed result to file.",
         "Preprocess 결과를 파일에 저장할 수 없습니다."},
        {expectedError(5, "*", 12), "Incorrect #define statement.\r\n\r\nLine Number : 12",
         "#define 문이 잘못되었습니다.\r\n\r\n행번호 : 12"},
        {expectedError(7, "/home/u/proj/defs.bas", 5),
         "Needless #endif statement was found.\r\n\r\nFile Name : /home/u/proj/defs.bas\r\n\r\nLine Number : "
         "5",
         "불필요한 #endif 문이 발견되었습니다.\r\n\r\n파일명 : /home/u/proj/defs.bas\r\n\r\n행번호 : 5"},
        {expectedSubFileError("/p/gone.bas", "*", 2),
         "Cannot read the following sub-file from disk.\r\n/p/gone.bas\r\n\r\nLine Number : 2",
         "다음 서브 파일을 디스크로부터 읽을 수 없습니다.\r\n/p/gone.bas\r\n\r\n행번호 : 2"},
        // Fewer than three fields: shown as it came.
        {"odd|record", "odd|record", "odd|record"},
        // Four fields: no place is added.
        {"9|k|e|x", "e", "k"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PreprocessMessage(c.record, false), c.english) << c.english;
        EXPECT_EQ(PreprocessMessage(c.record, true), toCp949(c.korean)) << c.korean;
    }
}

// The answer is kept for the process, so each locale is asked in a process of its own.
TEST(PreprocessMessageDeathTest, KoreanOnlyWhenTheLocalesLanguageIsKorean) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::pair<const char*, bool> cases[] = {
        {"ko_KR.UTF-8", true}, {"ko", true}, {"kok_IN", false}, {"en_US.UTF-8", false}};
    for (const auto& [locale, korean] : cases)
        EXPECT_EXIT(
            {
                setenv("LC_ALL", locale, 1);
                unsetenv("KQ_DEV_FORCE_ENGLISH");
                std::exit(UserLanguageIsKorean() ? 3 : 4);
            },
            ::testing::ExitedWithCode(korean ? 3 : 4), "")
            << locale;
}

} // namespace
} // namespace kq::edt::test
