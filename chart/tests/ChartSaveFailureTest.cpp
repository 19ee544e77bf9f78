// The box of options that cannot be saved when the chart goes: the file as the user named it and
// the reason as the system words it in the user's language, both whole.
#include "ChartFixture.h"

#include "chart/ChartOptionsFile.h"
#include "framework/qt/FxQtText.h"
#include "testing/ScopedCodePage.h"
#include "testing/SystemLanguage.h"

#include <cerrno>
#include <filesystem>

namespace kq {
namespace {

using test::ChartTest;

TEST_F(ChartTest, AKoreanReasonForAFailedSaveIsShownWhole) {
    const testing::ScopedCodePage korean(949);
    const testing::ScopedSystemLanguage language("ko");
    ASSERT_TRUE(language.translates(EISDIR));
    setenv("XDG_DATA_HOME", (home.root() / "데이터").c_str(), 1); // the fixture gives the old one back
    const std::string path = ChartOptionsPath();
    std::filesystem::create_directories(path); // a folder where the file goes
    makeChart().reset();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(FxToQString(boxes.boxes[0].text).toStdString(),
              "File Save Error :" + path + "\r\n" + testing::ScopedSystemLanguage::reason(EISDIR));
    EXPECT_EQ(boxes.boxes[0].caption, "Error");
}

} // namespace
} // namespace kq
