// The preference set and its file, and the pagination of printed text.
#include "editor/richengine/CQntNoteEnvironment.h"
#include "editor/richengine/PrintPagination.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace kq::qnt {
namespace {

TEST(EnvironmentTest, DefaultsFileRoundTripAndColoursKeptOut) {
    CQntNoteEnvironment env;
    env.SetDefault();
    EXPECT_EQ(env.GetString(kEnvFontFace), "Courier New");
    EXPECT_EQ(env.GetInt(kEnvFontPixel, 0), 9);
    EXPECT_EQ(env.GetInt(kEnvTabSize, 0), 4);
    EXPECT_EQ(env.GetInt(kEnvBackColor, 0), 0xFFFFFF);
    EXPECT_EQ(env.GetInt(kEnvAutoIndent, 0), 1);
    EXPECT_EQ(env.GetInt(kEnvF3Find, -1), -1); // not written by the defaults
    EXPECT_EQ(env.m_colorVars.Color(kColKeyword), 0xC80000u);
    EXPECT_EQ(env.m_colorVars.Color(kColRemark), 0x00C800u);
    EXPECT_EQ(env.m_colorVars.Color(kColString), 0x0032C8u);

    kq::testing::TempDir dir;
    const std::string path = (dir.path() / "sub" / "SrcEditPref.bin").string();
    env.SetInt(kEnvTabSize, 8);
    env.SetString(kEnvFontFace, "WenQuanYi Micro Hei Mono");
    env.m_colorVars.SetInt(kColKeyword, 0x123456);
    EXPECT_TRUE(env.EnvToFile(path));

    CQntNoteEnvironment other;
    other.SetDefault();
    other.SetInt("stray", 1);
    EXPECT_TRUE(other.FileToEnv(path));
    EXPECT_EQ(other.GetInt(kEnvTabSize, 0), 8);
    EXPECT_EQ(other.GetString(kEnvFontFace), "WenQuanYi Micro Hei Mono");
    EXPECT_EQ(other.GetInt("stray", -1), -1);                   // the file replaces the store
    EXPECT_EQ(other.m_colorVars.Color(kColKeyword), 0xC80000u); // colours never come from the file

    EXPECT_FALSE(other.FileToEnv((dir.path() / "missing.bin").string()));
    EXPECT_EQ(other.GetInt(kEnvTabSize, 0), 8);
    EXPECT_FALSE(other.FileToEnv(dir.path().string())); // a folder cannot be read
    EXPECT_EQ(other.GetInt(kEnvTabSize, 0), 8);
    // A preference file cut short, inside its first or its last record, keeps every preference
    // in force rather than leaving an empty store.
    const std::string cut = (dir.path() / "cut.bin").string();
    for (const std::string& bytes : {std::string("\x23\x05"), kq::testing::readFile(path) + "\x08\x09font"}) {
        kq::testing::writeFile(cut, bytes);
        EXPECT_FALSE(other.FileToEnv(cut));
        EXPECT_EQ(other.GetInt(kEnvTabSize, 0), 8);
        EXPECT_EQ(other.GetString(kEnvFontFace), "WenQuanYi Micro Hei Mono");
        EXPECT_EQ(other.GetCount(), env.GetCount());
    }

    CQntNoteEnvironment copy;
    copy.CopyFrom(env);
    EXPECT_EQ(copy.GetInt(kEnvTabSize, 0), 8);
    EXPECT_EQ(copy.m_colorVars.Color(kColKeyword), 0x123456u);
}

TEST(PaginationTest, LinesFillPagesAndTallLinesGetTheirOwn) {
    struct Case {
        std::vector<int> heights;
        std::vector<int> lines;
        std::vector<int> first;
        int pages;
    } cases[] = {
        {{10, 10, 10}, {3}, {0}, 1},              // fits on one page
        {{10}, {1}, {0}, 1},                      // an empty text is one empty line
        {{40, 40, 40, 40}, {2, 2}, {0, 2}, 2},    // the third line starts page 2
        {{40, 300, 40}, {1, 1, 1}, {0, 1, 2}, 3}, // a line taller than the area stands alone
        {{10, 300}, {1, 1, 0}, {0, 1, 2}, 2},     // ... also as the last line
    };
    for (const Case& c : cases) {
        const PrintPages p = PaginateLines(static_cast<int>(c.heights.size()), 0, 100,
                                           [&](int line) { return c.heights[line]; });
        EXPECT_EQ(p.pageCount, c.pages);
        EXPECT_EQ(std::vector<int>(p.linesPerPage.begin(), p.linesPerPage.begin() + c.pages),
                  std::vector<int>(c.lines.begin(), c.lines.begin() + c.pages));
        EXPECT_EQ(std::vector<int>(p.firstLinePerPage.begin(), p.firstLinePerPage.begin() + c.pages),
                  std::vector<int>(c.first.begin(), c.first.begin() + c.pages));
    }
}

} // namespace
} // namespace kq::qnt
