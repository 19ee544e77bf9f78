// The shell's rules without windows: project names, the start-up's project and the layout.
#include "editor/engine/FileTypeLink.h"
#include "ide/shell/MainLayout.h"
#include "ide/shell/ProjectNames.h"
#include "platform/Process.h"
#include "testing/ScopedCodePage.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace kq::shell {
namespace {

// Checks the shell's rules that need no window: how names and start-up arguments are read, and
// where the controls go for a given window size. These are plain functions from input to result,
// so the tests share no state and can run in any order. The exception is the link test, which
// writes a real desktop entry and starts the program it names.
TEST(ProjectNames, BasicFileAndExtensionTests) {
    EXPECT_EQ(untitledName("KQ"), "Untitled.KQl");
    EXPECT_EQ(basicFileName("/x/a.kql", "KQ"), "/x/a.KQb");
    // The nine characters are the eight of the path and a closing NUL, which has to go before the
    // extension is replaced.
    EXPECT_EQ(basicFileName(std::string("/x/a.kql\0", 9), "KQ"), "/x/a.KQb");
    EXPECT_TRUE(hasProjectExtension("/x/a.KqL", "KQ"));
    EXPECT_FALSE(hasProjectExtension("/x/a.txt", "KQ"));
    EXPECT_TRUE(isSisterProductFile("/x/b.QxL"));
    EXPECT_FALSE(isSisterProductFile("/x/b.kql"));
    EXPECT_TRUE(isUntitled("Untitled.KQl"));
    // Any bare name that begins with "Untitled" counts, but one with a folder in front is a real
    // file.
    EXPECT_TRUE(isUntitled("Untitled2.kql"));
    EXPECT_FALSE(isUntitled("/home/Untitled.kql"));
    EXPECT_EQ(trimBlanks("  /x/a.kql  "), "/x/a.kql");
}

// The program's folder passes from the disk into the link unchanged: the link written for a program
// in a Korean folder starts that program, in the Korean code page and in one that lacks the
// folder's character.
TEST(ProjectNames, TheProjectFilesLinkStartsAProgramInAKoreanFolder) {
    const std::pair<int, const char*> cases[] = {{949, "키엘"}, {1252, "김"}};
    for (const auto& [codePage, name] : cases) {
        SCOPED_TRACE(codePage);
        testing::TempDir dir;
        dir.write(std::string(name) + "/KeldarStudio",
                  "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/opened\"\n");
        const std::filesystem::path folder = dir / name;
        // A script needs the execute permission to be started directly.
        std::filesystem::permissions(folder / "KeldarStudio", std::filesystem::perms::owner_all);
        const std::string data = (dir / "data").string();
        {
            // The code page is switched only while the link is written; reading it and starting
            // the program happen after it has been restored.
            const testing::ScopedCodePage page(codePage);
            edt::WriteFileTypeLink(data, "KQL", "KELDAR FILE", linkedProgramPath(folder), {});
        }

        const std::string desktop =
            testing::readFile(edt::FileTypeLinkPaths(data, "KQL", "KELDAR FILE").desktopFile);
        const std::size_t from = desktop.find("Exec=\"");
        const std::size_t to = desktop.find("\" %f\n");
        // Has to stop the test here: with a position not found, the substr below would throw or
        // cut out the wrong piece.
        ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to) << desktop;
        platform::ProcessRequest open;
        // Skips the six characters of Exec=" and ends before the closing quote, leaving the bare
        // path.
        open.program = desktop.substr(from + 6, to - from - 6);
        EXPECT_EQ(open.program, (folder / "KeldarStudio").string());
        open.args = {"/home/u/a.kql"};
        const platform::ProcessResult result = platform::runProcess(open);
        ASSERT_TRUE(result.started) << open.program << ": " << result.error;
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(testing::readFile(folder / "opened"), "/home/u/a.kql\n");
    }
}

TEST(ProjectNames, StartupProjectIsOneArgumentWithQuotesOnlyAsAPair) {
    struct Case {
        std::string argument;
        bool given;
        std::string expected;
    };
    // Quotes come off only when there is one at each end. A single quote character is not a pair,
    // although it is both the first and the last character.
    const Case cases[] = {
        {"", false, "/recent/one.kql"},
        {"/my projects/a b.kql", true, "/my projects/a b.kql"},
        {"\"/my projects/a b.kql\"", true, "/my projects/a b.kql"},
        {"\"/x/a.kql", true, "\"/x/a.kql"}, // an unpaired quote stays: nothing is cut off
        {"/x/a.kql\"", true, "/x/a.kql\""},
        {"\"", true, "\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startupProjectPath(c.argument, c.given, "/recent/one.kql"), c.expected) << c.argument;
    EXPECT_TRUE(startsNewProject("none"));
    EXPECT_TRUE(startsNewProject("Untitled.KQl"));
    EXPECT_FALSE(startsNewProject("/x/none.kql"));
    EXPECT_EQ(cleanStartupPath(std::string("/x/a.kql  ")), "/x/a.kql");
}

TEST(MainLayout, WidthSnapsAndAMinimisedWindowKeepsItsControls) {
    // Sizes below the minimum are raised: a width of 6000 becomes 9000 and a height of 4000
    // becomes 5000.
    const MainLayout narrow = LayoutControls({6000, 4000, 6000, 3000, false}, false);
    EXPECT_EQ(narrow.metricsWidth, 9000);
    EXPECT_EQ(narrow.formHeight, 5000);
    // A window wider than the stored-size bound is laid out across its whole client area.
    const MainLayout wide = LayoutControls({30000, 9000, 29800, 8000, false}, false);
    EXPECT_EQ(wide.metricsWidth, 21000);
    EXPECT_EQ(wide.tab.width, 29800);
    // The stored width is held between 9000 and 21000, so 30000 comes down and 8000 goes up.
    EXPECT_EQ(storedFormWidth(30000), 21000);
    EXPECT_EQ(storedFormWidth(8000), 9000);
    // The last value marks the window as minimised. Nothing is placed then, and the caller has to
    // check this before using the rectangles.
    EXPECT_FALSE(LayoutControls({12000, 9000, 11800, 8000, true}, false).placed);

    const MainLayout l = LayoutControls({12000, 9000, 11800, 8000, false}, false);
    EXPECT_EQ(l.tab, (TwipRect{0, 390, 11800, 7400}));
    EXPECT_EQ(l.board, (TwipRect{170, 1020, 11490, 6600}));
    EXPECT_EQ(l.editor, (TwipRect{170, 780, 11490, 6880}));
    EXPECT_EQ(l.mnemonic, l.editor);
    EXPECT_EQ(l.scrollBar, (TwipRect{11180, 345, 255, 6190}));
    EXPECT_EQ(l.gaugeTop, 7740);
    // With the second argument true the editor starts 500 lower, at 1280 instead of 780, and is
    // 580 shorter, while its left edge and width stay the same.
    EXPECT_EQ(LayoutControls({12000, 9000, 11800, 8000, false}, true).editor,
              (TwipRect{170, 1280, 11490, 6300}));
}

} // namespace
} // namespace kq::shell
