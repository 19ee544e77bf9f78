// The engine window's host operations: text in and out, go to line, the device line, options,
// keyword lists, undo state, the line-number bar and the file-type link.
#include "editor/engine/tests/ViewTestSupport.h"

#include "editor/engine/FileTypeLink.h"

#include <QMouseEvent>
#include <gtest/gtest.h>

#include <filesystem>

namespace kq::edt::test {
namespace {

// Calls the window's k_ operations as a host program would and checks their return values, the
// text, the options, the recorded prompts and the files they leave. Most tests use a new Engine
// with its own folder, so settings, backups and links stay apart from the user's. Operations that
// can fail are checked for both the result and the unchanged state. The file-type link is first
// tested through its free functions with a recording runner, then through the window.
TEST(HostInterface, TextGoesInAndOutByFileAndByString) {
    Engine e;
    e.dir.write("in.bas", "a\r\n\xC7\xD1 b\r\n");
    ASSERT_EQ(e.window.k_LoadText((e.dir / "in.bas").c_str()), 1);
    // The final line break opens a third, empty line.
    EXPECT_EQ(e.window.k_GetLineCount(), 3);
    EXPECT_EQ(e.window.k_CanUndo(), 0);
    ASSERT_EQ(e.window.k_SaveText((e.dir / "out.bas").c_str()), 1);
    EXPECT_EQ(e.dir.read("out.bas"), "a\r\n\xC7\xD1 b\r\n");
    EXPECT_EQ(e.window.k_LoadText((e.dir / "missing.bas").c_str()), 0);
    EXPECT_EQ(e.window.k_GetLineCount(), 3) << "a failed load leaves the text";
    e.window.k_ClearText();
    // A cleared text has no lines at all, not one empty line.
    EXPECT_EQ(e.window.k_GetLineCount(), 0);
    EXPECT_EQ(e.window.k_MakeText("x\r\ny"), 1);
    EXPECT_EQ(e.window.k_GetLineCount(), 2);
    e.type("1");
    // Loading and setting the text left no undo step; the typed character is the first, and
    // undoing it moves it to redo.
    EXPECT_EQ(e.window.k_CanUndo(), 1);
    EXPECT_EQ(e.window.k_CanRedo(), 0);
    e.window.k_Undo();
    EXPECT_EQ(e.window.k_CanUndo(), 0);
    EXPECT_EQ(e.window.k_CanRedo(), 1);
    e.window.k_SelectAll();
    EXPECT_EQ(e.window.k_IsSelected(), 1);
}

TEST(HostInterface, GotoLineTakesLinesFromOneAndRefusesOthers) {
    Engine e;
    e.window.k_MakeText("a\r\nb\r\nc");
    EXPECT_EQ(e.window.k_GotoLine(3), 1);
    EXPECT_EQ(e.window.k_GetCurrentLine(), 2);
    // 0 and 4 lie just outside the range 1 to 3. Each is refused with one message and leaves the
    // caret's line as it was.
    for (int bad : {0, 4}) {
        EXPECT_EQ(e.window.k_GotoLine(bad), 0);
        EXPECT_EQ(e.window.k_GetCurrentLine(), 2);
    }
    ASSERT_EQ(e.prompts.messages.size(), 2u);
    EXPECT_EQ(e.prompts.messages[0], "Error: The line number is out of range");
}

TEST(HostInterface, TheDeviceLineIsRewrittenWhereItStandsOrInsertedOnTop) {
    Engine e;
    e.window.k_MakeText("Const  DEVICE= QM100 ' old\r\nx = 1\r\nconst device =qm200");
    e.window.k_SetDevice("QM520");
    // Both device lines are rewritten whole, whatever their spacing and letter case, and the
    // remark behind the first is lost.
    EXPECT_EQ(e.text(), "Const Device = QM520\r\nx = 1\r\nConst Device = QM520");
    e.window.k_MakeText("\t\tx = 1");
    e.window.k_SetDevice("QM520");
    // Without a device line a new one goes on top and takes over the indentation of the first
    // line. It is a single undo step.
    EXPECT_EQ(e.text(), "\t\tConst Device = QM520\r\n\t\tx = 1");
    e.window.k_Undo();
    EXPECT_EQ(e.text(), "\t\tx = 1");
    e.window.k_ClearText();
    e.window.k_SetDevice("QM520");
    // In a text without lines the inserted line still gets its line break.
    EXPECT_EQ(e.text(), "Const Device = QM520\r\n");
}

TEST(HostInterface, OptionsHaveTheirDefaultsAndSettersApplyThem) {
    Engine e;
    // Absent options read as the host interface's own defaults.
    e.window.MainOptionSet().RemoveAll();
    EXPECT_EQ(e.window.k_GetFontPixel(), 12);
    EXPECT_EQ(e.window.k_GetBackColor(), RGB(250, 255, 250));
    EXPECT_EQ(e.window.k_GetTBACount(), 5);
    EXPECT_EQ(e.window.k_GetAutoIndent(), 5);
    EXPECT_EQ(e.window.k_GetCharLevelUndo(), 0);
    EXPECT_EQ(e.window.k_GetFontName(), "");
    e.window.k_SetFontPixel(10);
    // Setting the font size also recomputes the line height.
    EXPECT_EQ(e.window.MainOptionSet().m_lineHeight, 18);
    e.window.k_SetKeywordColor("Green");
    // Colour names have their own values: "Green" is 200 in the green channel, while "#00ff00"
    // below gives the full 255.
    EXPECT_EQ(e.window.MainOptionSet().m_classColors[1], RGB(0, 200, 0));
    e.window.k_SetRemarkColor("#00ff00");
    EXPECT_EQ(e.window.MainOptionSet().m_classColors[2], RGB(0, 255, 0));
    // With five digits instead of six the colour is not readable and becomes black.
    e.window.k_SetQuoteColor("#00ff0");
    EXPECT_EQ(e.window.MainOptionSet().m_classColors[3], RGB(0, 0, 0));
    e.window.k_SetDefaultColor("scarlet");
    EXPECT_EQ(e.window.k_GetForeColor(), RGB(200, 50, 0));
    e.window.k_SetBackColor(RGB(1, 2, 3));
    EXPECT_EQ(e.window.k_GetBackColor(), RGB(1, 2, 3));
    EXPECT_FALSE(std::filesystem::exists(e.window.Paths().settingsFile)) << "setters never save";
}

TEST(HostInterface, KeywordListsAddUpAndColourTheText) {
    Engine e;
    e.window.k_SetKeywordList("Print,Goto");
    // The second list adds to the first. Words are stored in lower case, which is why the lookups
    // below use it.
    e.window.k_SetKeywordList("Pause");
    for (const char* w : {"print", "goto", "pause"})
        EXPECT_EQ(e.window.MainOptionSet().m_keywords.count(w), 1u) << w;
    e.window.k_MakeText("pause 10");
    // Text set by the host is coloured at once, with no timer call as after typing.
    EXPECT_EQ(e.view().XJCIndexToXJChar_(0)->CellAt(0).cls, kClassKeyword);
}

TEST(HostInterface, AClickOnTheBarSelectsTheWholeLine) {
    Engine e;
    e.window.k_MakeText("first\r\nsecond\r\nthird");
    const int h = e.window.MainOptionSet().m_lineHeight;
    // The point is halfway down the second row; with a line height of 16 that would be y = 24. The
    // selection includes the line break.
    QTest::mouseClick(&e.window, Qt::LeftButton, Qt::NoModifier, QPoint(5, h + h / 2));
    EXPECT_EQ(e.view().GetSFCText(), "second\r\n");
    // A click below the text takes the last line, which has no break to include.
    QTest::mouseClick(&e.window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 10 * h));
    EXPECT_EQ(e.view().GetSFCText(), "third");
}

TEST(HostInterface, HelpTextsAndBackupFolder) {
    Engine e;
    e.window.k_SetHelpTooltip("PRINT", "print text");
    e.window.k_SetHelpTooltipEndChars(")]");
    // The phrase is stored under its lower-case form; at throws if that key is missing.
    EXPECT_EQ(e.view().m_helpTable.at("print"), "print text");
    EXPECT_EQ(e.view().m_helpEndChars, ")]");
    e.window.k_OpenBackupDir();
    ASSERT_EQ(e.prompts.opened.size(), 1u);
    EXPECT_EQ(e.prompts.opened[0], e.window.Paths().backupFolder);
    EXPECT_FALSE(std::filesystem::exists(e.window.Paths().backupFolder))
        << "the host's command creates nothing";
    // Unlike the host operation, the view's own command creates the folder.
    e.view().OnCommand(ID_OPEN_RSDIR);
    EXPECT_TRUE(std::filesystem::is_directory(e.window.Paths().backupFolder));
}

TEST(HostInterface, PreprocessWritesTheNumberedSource) {
    Engine e;
    e.window.k_MakeText("#define N 5\r\nx = N");
    const std::string out = (e.dir / "pre.txt").string();
    e.dir.write("lib.bas", "");
    EXPECT_EQ(e.window.k_Preprocess(out.c_str(), (e.dir / "lib.bas").c_str()), "");
    // An output line starts with "F" and its eight-digit number counted from 1, followed by the
    // text with the define replaced.
    EXPECT_NE(e.dir.read("pre.txt").find("F00000002x = 5"), std::string::npos) << e.dir.read("pre.txt");
}

// The view puts a line into its keywords' letter case when it shows it; the preprocessor gets
// every line so, also one the user never scrolled to, and the same once it has been shown.
TEST(HostInterface, PreprocessSeesLinesNotYetShownAsTheyWouldBeShown) {
    Engine e;
    e.window.k_SetKeywordList("Select,Case,Else,End");
    std::string text = "SELECT CASE a\r\n";
    for (int i = 0; i < 100; ++i)
        text += "CASE " + std::to_string(i) + "\r\n";
    text += "CASE ELSE\r\nEND SELECT\r\n";
    e.dir.write("in.bas", text);
    e.dir.write("lib.bas", "");
    ASSERT_EQ(e.window.k_LoadText((e.dir / "in.bas").c_str()), 1);
    e.pump();
    ASSERT_EQ(e.line(101), "CASE ELSE") << "below the visible rows";
    const std::string out = (e.dir / "pre.txt").string();
    const std::string lib = (e.dir / "lib.bas").string();
    ASSERT_EQ(e.window.k_Preprocess(out.c_str(), lib.c_str()), "");
    const std::string unseen = e.dir.read("pre.txt");
    EXPECT_NE(unseen.find("F00000102Case Else\r\n"), std::string::npos) << unseen;
    // Only the letter case the view would give the line anyway: no edit, nothing to undo.
    e.pump();
    EXPECT_EQ(e.host.count(WM_EDT_CHANGETEXT), 0);
    EXPECT_EQ(e.window.k_CanUndo(), 0);

    // Brings that line into view and runs the recolouring, so the second output comes from a line
    // already shown.
    ASSERT_EQ(e.window.k_GotoLine(102), 1);
    e.view().OnTimer(kTimerRecolour);
    ASSERT_EQ(e.window.k_Preprocess(out.c_str(), lib.c_str()), "");
    EXPECT_EQ(e.dir.read("pre.txt"), unseen);
}

// The file-type link writes the mime type and the desktop entry once, rewrites only what changed,
// and quotes the program path as the desktop entry format requires.
TEST(FileTypeLink, WritesOnlyWhatChangedAndQuotesTheProgram) {
    testing::TempDir dir;
    const std::string data = (dir / "data").string();
    std::vector<std::string> runs;
    // The runner only notes the program names, so no system tool is started.
    auto runner = [&](const std::string& program, const std::vector<std::string>&) {
        runs.push_back(program);
    };
    // The result is the number of files written: 2 at first, 0 when nothing differs, and 1 when
    // only the program path changes.
    EXPECT_EQ(WriteFileTypeLink(data, "KQL", "KELDAR FILE", "/opt/Keldar Studio/KeldarStudio", runner), 2);
    EXPECT_EQ(runs.size(), 2u);
    const FileTypeLinkFiles files = FileTypeLinkPaths(data, "KQL", "KELDAR FILE");
    // The type name is made from the description, in lower case and with a hyphen for the space;
    // the pattern for the extension is in lower case too.
    EXPECT_EQ(files.mimeType, "application/x-keldar-file");
    const std::string desktop = testing::readFile(files.desktopFile);
    EXPECT_NE(desktop.find("Exec=\"/opt/Keldar Studio/KeldarStudio\" %f\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("MimeType=application/x-keldar-file;\n"), std::string::npos);
    EXPECT_NE(testing::readFile(files.mimePackage).find("<glob pattern=\"*.kql\"/>"), std::string::npos);
    // Emptied so that the next check sees only what the repeated call runs.
    runs.clear();
    EXPECT_EQ(WriteFileTypeLink(data, "KQL", "KELDAR FILE", "/opt/Keldar Studio/KeldarStudio", runner), 0);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(WriteFileTypeLink(data, "KQL", "KELDAR FILE", "/usr/bin/ks", runner), 1)
        << "only the desktop entry";
    // Quotes, dollar signs and backslashes get a backslash in front, and a percent sign is doubled
    // so that the path's own "%f" stays literal. The "%f" after the closing quote is the
    // placeholder for the opened file.
    EXPECT_EQ(DesktopExecLine("/a/b\"c$d\\e%f"), "\"/a/b\\\"c\\$d\\\\e%%f\" %f");
}

TEST(FileTypeLink, TheHostOperationWritesIntoTheDataFolder) {
    Engine e;
    e.window.k_SetIconLink("KQL", "KELDAR FILE", "/usr/bin/KeldarStudio");
    EXPECT_TRUE(std::filesystem::exists(
        FileTypeLinkPaths(e.window.Paths().dataHome, "KQL", "KELDAR FILE").desktopFile));
}

} // namespace
} // namespace kq::edt::test
