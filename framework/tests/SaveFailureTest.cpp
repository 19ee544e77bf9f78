// The text of a failed save: made from the file as it lies on the disk and the system's reason, both
// UTF-8, into the code page that every message box takes.
#include "framework/FxSaveFailure.h"

#include "platform/CodePage.h"
#include "testing/ScopedCodePage.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

TEST(SaveFailureText, PathAndReasonAreConvertedOnceIntoTheCodePage) {
    struct Case {
        int codePage;
        bool korean;
        std::string path;   // as the disk names it
        std::string reason; // as the system words it
        std::string shown;  // what the box shows, read back from the code page
    };
    const Case cases[] = {
        // A Korean reason (a Korean locale) and a Korean folder, in the Korean code page.
        {949, false, "/home/u/자료/settings.bin", "디렉터리입니다",
         "File Save Error :/home/u/자료/settings.bin\r\n디렉터리입니다"},
        {949, true, "/home/u/자료/settings.bin", "장치에 남은 공간이 없음",
         "파일 세이브도중 에러가 발생했습니다. /home/u/자료/settings.bin\r\n장치에 남은 공간이 없음"},
        // The Korean interface's text is 949 whatever the locale's code page.
        {1252, true, "/home/u/자료/qmstudio.ini", "허가 거부",
         "파일 세이브도중 에러가 발생했습니다. /home/u/자료/qmstudio.ini\r\n허가 거부"},
        {1252, false, "/home/u/café/x.dat", "Accès refusé",
         "File Save Error :/home/u/café/x.dat\r\nAccès refusé"},
        // What the code page lacks becomes '?', once, as everywhere text enters it.
        {1252, false, "/home/u/김/x.dat", "Is a directory",
         "File Save Error :/home/u/?/x.dat\r\nIs a directory"},
    };
    for (const Case& c : cases) {
        const testing::ScopedCodePage codePage(c.codePage);
        const std::string text = FxSaveFailureText(c.path, c.reason, c.korean);
        EXPECT_EQ(platform::toUtf8(c.korean ? 949 : c.codePage, text), c.shown)
            << c.codePage << " " << c.path;
    }
}

} // namespace
} // namespace kq
