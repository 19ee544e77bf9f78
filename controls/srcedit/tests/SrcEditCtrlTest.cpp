// The control: which engine it hosts, its members reaching the engine, its events, the
// preprocessor's message in the user's language, and its screens.
#include "SrcEditTestSupport.h"

#include "controls/srcedit/CSrcEditAboutBox.h"
#include "controls/srcedit/EditorEngineChoice.h"
#include "editor/engine/CEdtQtFonts.h"
#include "editor/preprocessor/CEdtSystemLibrary.h"
#include "testing/qt/ScreenShot.h"

#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace kq::test {
namespace {

using edt::RGB;

// Drives the control through its own members and checks the result from several sides: the
// control's getters, the engine behind EditEngine() and view(), and the files, prompts and event
// counters that Control collects. Most tests build one Control and run a chain of calls on it, so
// the order of the lines matters. The engine posts its notifications, which is why pump() comes
// before a counter is read. The first test needs no widget: it checks the choice function by
// itself, with the character sets that CharsetOfCodePage gives.
TEST(EngineChoice, JapaneseAndChineseDisplaysGetTheRichEngineAndShiftTurnsItRound) {
    struct Case {
        int codePage;
        int charSet;
        EditorEngine plain;
    };
    const Case cases[] = {{932, 128, EditorEngine::ZorvNote}, {936, 134, EditorEngine::ZorvNote},
                          {950, 136, EditorEngine::ZorvNote}, {949, 129, EditorEngine::ZorvEdit},
                          {1252, 0, EditorEngine::ZorvEdit},  {1250, 0, EditorEngine::ZorvEdit}};
    for (const Case& c : cases) {
        EXPECT_EQ(edt::CharsetOfCodePage(c.codePage), c.charSet) << c.codePage;
        EXPECT_EQ(ChooseEditorEngine(c.charSet, false), c.plain) << c.codePage;
        // Shift flips the comparison note != shiftHeld. For set 128 it becomes true != true, which
        // gives ZorvEdit; for 129 it becomes false != true, which gives ZorvNote. With two
        // engines, "not the plain one" means the other one.
        EXPECT_NE(ChooseEditorEngine(c.charSet, true), c.plain) << c.codePage << " with Shift";
    }
}

// Takes one code page from each side of the choice: 949 gives set 129 and ZorvEdit, 932 gives set
// 128 and ZorvNote. The checks after the first are the same for both, so a member used here has to
// work with either engine.
TEST(SrcEditControl, TheDisplaysCodePageChoosesTheEngineAndEitherHostsAWorkingEditor) {
    for (int codePage : {949, 932}) {
        Control c(codePage);
        EXPECT_EQ(c.ctrl.EngineChoice(), codePage == 932 ? EditorEngine::ZorvNote : EditorEngine::ZorvEdit);
        EXPECT_EQ(c.make("a\r\nb"), 1);
        EXPECT_EQ(c.ctrl.GetLineCount(), 2);
        // The engine window fills the control and follows its size.
        EXPECT_EQ(c.ctrl.EngineWindow().geometry(), c.ctrl.rect());
        c.ctrl.resize(300, 200);
        // Read straight after resize() with no pump() between, so the engine window has to follow
        // while resize() runs and not through a posted event.
        EXPECT_EQ(c.ctrl.EngineWindow().geometry(), QRect(0, 0, 300, 200));
        EXPECT_EQ(c.ctrl.EngineWindow().parentWidget(), &c.ctrl);
    }
}

// One chain of edits in which each step works on the text the step before it left. A change to an
// early step moves the texts and line numbers expected further down.
TEST(SrcEditControl, TextMembersReachTheEngine) {
    Control c;
    c.dir.write("in.bas", "Const Device = QM100 ' old\r\nx = 1\r\ny = 2\r\n");
    ASSERT_TRUE(c.ctrl.LoadText((c.dir / "in.bas").string()));
    EXPECT_EQ(c.ctrl.GetLineCount(), 4);
    EXPECT_FALSE(c.ctrl.CanUndo());
    // A failed load has to leave the loaded text in place, since SetDevice works on it next.
    EXPECT_FALSE(c.ctrl.LoadText((c.dir / "missing.bas").string()));
    EXPECT_TRUE(c.ctrl.SetDevice("QV2720"));
    // The remark behind the old device name is gone as well: the rest of the line is replaced, not
    // just the name.
    EXPECT_EQ(c.text(), "Const Device = QV2720\r\nx = 1\r\ny = 2\r\n");
    EXPECT_TRUE(c.ctrl.CanUndo());
    c.ctrl.Undo();
    EXPECT_TRUE(c.ctrl.CanRedo());
    c.ctrl.Redo();
    ASSERT_TRUE(c.ctrl.SaveText((c.dir / "out.bas").string()));
    EXPECT_EQ(c.dir.read("out.bas"), "Const Device = QV2720\r\nx = 1\r\ny = 2\r\n");

    EXPECT_TRUE(c.ctrl.GotoLine(3));
    // GotoLine counts lines from 1 and GetCurrentLine from 0, so going to 3 reads back as 2.
    EXPECT_EQ(c.ctrl.GetCurrentLine(), 2);
    // This engine refuses with a message as well as with false; the rich-text engine refuses
    // without a message.
    EXPECT_FALSE(c.ctrl.GotoLine(5));
    EXPECT_EQ(c.prompts.messages.back(), "Error: The line number is out of range");

    // The search ignores case here: "Y = 2" finds "y = 2". The selection it leaves is what Copy
    // takes below.
    c.ctrl.GotoStr("Y = 2", 0);
    EXPECT_TRUE(c.ctrl.IsSelected());
    EXPECT_EQ(c.view().GetSFCText(), "y = 2");
    c.ctrl.Copy();
    c.ctrl.GotoLine(4);
    c.ctrl.Paste();
    EXPECT_EQ(c.text(), "Const Device = QV2720\r\nx = 1\r\ny = 2\r\ny = 2");
    c.ctrl.SelectAll();
    c.ctrl.Cut();
    EXPECT_EQ(c.text(), "");
    c.ctrl.MakeText("z");
    c.ctrl.ClearText();
    // A cleared text has no lines in this engine, whereas the rich-text engine still counts one.
    EXPECT_EQ(c.ctrl.GetLineCount(), 0);
}

TEST(SrcEditControl, PropertiesReadAndWriteTheEnginesOptions) {
    Control c;
    c.ctrl.SetFontPixel(14);
    EXPECT_EQ(c.ctrl.GetFontPixel(), 14);
    c.ctrl.SetTabSize(8);
    EXPECT_EQ(c.ctrl.GetTabSize(), 8);
    c.ctrl.SetFontName("Monospace");
    EXPECT_EQ(c.ctrl.GetFontName(), "Monospace");
    c.ctrl.SetAutoIndent(false);
    EXPECT_FALSE(c.ctrl.GetAutoIndent());
    c.ctrl.SetCharLevelUndo(true);
    EXPECT_TRUE(c.ctrl.GetCharLevelUndo());
    c.ctrl.SetForeColor(RGB(1, 2, 3));
    EXPECT_EQ(c.ctrl.GetForeColor(), RGB(1, 2, 3));
    c.ctrl.SetBackColor(RGB(4, 5, 6));
    EXPECT_EQ(c.ctrl.GetBackColor(), RGB(4, 5, 6));

    // Each named colour goes to its own class: the keyword colour leaves the strings alone.
    const auto classColour = [&](int cls) { return c.ctrl.EditEngine().MainOptionSet().m_classColors[cls]; };
    // Kept from before the change, so the check below does not depend on what the default colour
    // is.
    const COLORREF quoted = classColour(3);
    c.ctrl.SetKeywordColor("red");
    EXPECT_EQ(classColour(1), RGB(200, 0, 0));
    EXPECT_EQ(classColour(3), quoted);
    c.ctrl.SetQuoteColor("violet");
    c.ctrl.SetRemarkColor("gray");
    // A colour may be a name or a hex form read as red, green, blue. Names have their own shades:
    // "red" is 200, 0, 0 and not 255, 0, 0.
    c.ctrl.SetDefaultColor("#102030");
    EXPECT_EQ(classColour(3), RGB(180, 0, 180));
    EXPECT_EQ(classColour(2), RGB(150, 150, 150));
    EXPECT_EQ(c.ctrl.GetForeColor(), RGB(0x10, 0x20, 0x30));

    c.ctrl.SetKeywordList("Print,Goto");
    c.ctrl.SetHelpTooltip("PRINT", "prints");
    c.ctrl.SetHelpTooltipEndChars("(");
    // The phrase is stored in lower case: "PRINT" goes in and "print" finds it.
    EXPECT_EQ(c.view().m_helpTable.at("print"), "prints");
    EXPECT_EQ(c.view().m_helpEndChars, "(");
    c.ctrl.MakeText("print 1");
    // Looks at the first character of the first line. The list says "Print" and the text "print",
    // so keywords match whatever their case.
    EXPECT_EQ(c.view().XJCIndexToXJChar_(0)->CellAt(0).cls, edt::kClassKeyword);
    EXPECT_EQ(c.ctrl.SavePreference(), 1);
    EXPECT_EQ(c.ctrl.LoadPreference(), 1);
}

TEST(SrcEditControl, MembersWithoutEffectOnThisEngineChangeNothing) {
    Control c;
    c.ctrl.MakeText("a = 1");
    const COLORREF fore = c.ctrl.GetForeColor();
    c.ctrl.SetUserWordList("alpha,beta");
    c.ctrl.EnableColoring(0);
    c.ctrl.SetReadOnly(1);
    c.ctrl.SetAutoCase(1);
    c.ctrl.SetPreferencePath("/nowhere/pref.dat");
    c.ctrl.EnableRefreshFont(1);
    // The one message comes from EnableRefreshFont; the five calls before it have to stay silent.
    ASSERT_EQ(c.prompts.messages.size(), 1u);
    EXPECT_EQ(c.prompts.messages[0], ": Do not call 'EnableRefreshFont' method");
    EXPECT_EQ(c.ctrl.GetForeColor(), fore);
    EXPECT_EQ(c.view().XJCIndexToXJChar_(0)->CellAt(0).cls, edt::kClassText) << "no user words coloured";
    // Not read-only: typing still edits.
    c.view().setFocus();
    QTest::keyClicks(&c.view(), QStringLiteral("b"));
    // The caret stands at the start after MakeText, so the typed letter lands in front of the
    // text.
    EXPECT_EQ(c.text(), "ba = 1");
    c.ctrl.OpenBackupDir();
    ASSERT_EQ(c.prompts.opened.size(), 1u);
    EXPECT_EQ(c.prompts.opened[0], c.ctrl.EditEngine().Paths().backupFolder);
    EXPECT_EQ(c.ctrl.GetEditorHWnd(), &c.view());
}

TEST(SrcEditControl, TheEnginesNotificationsBecomeTheThreeEvents) {
    Control c;
    c.ctrl.MakeText("one\r\ntwo");
    c.pump();
    // Drops what setting the text may have counted, so the numbers below belong to the keys alone.
    c.changeLine = c.changeText = 0;
    c.view().setFocus();
    QTest::keyClicks(&c.view(), QStringLiteral("x"));
    EXPECT_EQ(c.changeText, 0) << "the notification is posted, not sent";
    c.pump();
    EXPECT_EQ(c.changeText, 1);
    EXPECT_EQ(c.changeLine, 0);
    QTest::keyClick(&c.view(), Qt::Key_Down);
    c.pump();
    EXPECT_EQ(c.changeLine, 1);
    EXPECT_EQ(c.ctrl.GetCurrentLine(), 1);
    QTest::keyClick(&c.view(), Qt::Key_R, Qt::ControlModifier);
    c.pump();
    EXPECT_EQ(c.pressRKey, 1);
    EXPECT_EQ(c.changeText, 1) << "Ctrl+R types nothing";
    // Without handlers the events go nowhere, and nothing breaks.
    c.ctrl.ChangeText = nullptr;
    QTest::keyClicks(&c.view(), QStringLiteral("y"));
    c.pump();
    EXPECT_EQ(c.changeText, 1);
}

TEST(SrcEditControl, PreprocessGivesTheRecordAsAMessageInTheUsersLanguage) {
    Control c;
    const std::string lib = (c.dir / "lib.bas").string();
    const std::string out = (c.dir / "out/pre.txt").string();
    c.dir.write("lib.bas", "");
    c.dir.write("inc.bas", "x = 1\r\n#include \"gone.bas\"\r\n");
    c.ctrl.SetKoreanMessages(false);
    c.ctrl.MakeText("#define N 5\r\nx = N");
    // The library is read once per process; a missing one is reported until then.
    kq::edt::CEdtSystemLibrary::ResetInstance();
    // The failure must not be remembered: the next call names a library that exists and succeeds
    // without another reset. An empty result means success.
    EXPECT_EQ(c.ctrl.Preprocess(out, (c.dir / "nolib.bas").string()), "Cannot recognize System Library.");
    EXPECT_EQ(c.ctrl.Preprocess(out, lib), "");
    EXPECT_NE(c.dir.read("out/pre.txt").find("F00000002x = 5"), std::string::npos);

    c.ctrl.MakeText("#if 1\r\nx = 1");
    EXPECT_EQ(c.ctrl.Preprocess(out, lib), "The #endif statement is needed.");
    c.ctrl.SetKoreanMessages(true);
    // The text and the error are the same as in the call before; just the language switch differs.
    // The expected bytes are not UTF-8.
    EXPECT_EQ(c.ctrl.Preprocess(out, lib),
              "#endif \xB9\xAE\xC0\xCC \xC7\xCA\xBF\xE4\xC7\xD5\xB4\xCF\xB4\xD9.");

    // An error in the editor's own text names only the line; one in an included file names it.
    c.ctrl.SetKoreanMessages(false);
    c.ctrl.MakeText("a = 1\r\n#include \"missing.bas\"");
    const std::string own = c.ctrl.Preprocess(out, lib);
    EXPECT_EQ(own.find("File Name : "), std::string::npos) << own;
    // The tail is 19 characters long: four for the two line breaks and 15 for "Line Number : 2".
    // Comparing the end of the string also shows that nothing follows the number.
    EXPECT_EQ(own.substr(own.size() - 19), "\r\n\r\nLine Number : 2") << own;
    c.ctrl.MakeText("#include \"inc.bas\"");
    const std::string included = c.ctrl.Preprocess(out, lib);
    // The file is named by its alias, the lower-cased path.
    const std::string alias = QString::fromStdString((c.dir / "inc.bas").string()).toLower().toStdString();
    EXPECT_NE(included.find("\r\n\r\nFile Name : " + alias + "\r\n\r\nLine Number : 2"), std::string::npos)
        << included;
}

TEST(SrcEditControl, AboutBoxAndScreens) {
    Control c;
    c.ctrl.SetKeywordList("Dim,As,Integer,Do,Loop,Print");
    c.ctrl.MakeText(
        "' \xB9\xE8\xBC\xF6 \xC6\xDF\xC7\xC1 (the pump)\r\nDim A As Integer\r\nDo\r\n  A = A + 1\r\n"
        "  Print \"A = \", A\r\nLoop");
    c.ctrl.GotoLine(4);
    QApplication::processEvents();
    const QImage image = kq::testing::renderWidget(c.ctrl);
    // The line-number bar and the text area are both drawn.
    EXPECT_GT(kq::testing::countPixels(image, QColor(Qt::white)) +
                  kq::testing::countPixels(image, edt::ToQColor(c.ctrl.GetBackColor())),
              image.width() * image.height() / 2);
    kq::testing::saveScreen(image, QStringLiteral("srcedit_control"));

    bool shown = false;
    // Queued before AboutBox(), which does not return while the modal box is open. The timer fires
    // inside the box's event loop, and the click on OK there is what lets the call below come
    // back.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = true;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("About SrcEdit Control"));
        kq::testing::saveScreen(*box, QStringLiteral("srcedit_about"));
        static_cast<CSrcEditAboutBox*>(box)->OkButton()->click();
    });
    c.ctrl.AboutBox();
    // An ASSERT in the lambda leaves the lambda and not the test, so this flag is what shows that
    // the box really came up.
    EXPECT_TRUE(shown);
}

} // namespace
} // namespace kq::test
