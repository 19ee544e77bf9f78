// The control hosting the rich-text engine on a Japanese display: its members reach the engine's
// i_ operations, its properties live in the engine's preferences, the engine's notifications
// become its events, its keys, and its screen.
#include "SrcEditTestSupport.h"

#include "editor/engine/CEdtQtFonts.h"
#include "editor/richengine/CQntFindReplaceDialog.h"
#include "editor/richengine/CQntNoteEnvironment.h"
#include "editor/richengine/CQntRichEditCtrl.h"
#include "framework/qt/FxQtText.h"
#include "testing/qt/ScreenShot.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace kq::test {
namespace {

using edt::RGB;

// Runs the control on code page 932 and looks past it into the rich-text engine: its preferences,
// edit widget and find dialog. A property set on the control goes to the engine's m_env and from
// there to the preference file, and the tests read it back at more than one of these places.
// Loading may go on after the call has returned, so waitLoaded() comes before a loaded text is
// read, and posted notifications need pump() before a counter is.
const std::string kNihon = "\x93\xfa\x96\x7b"; // 日本 in code page 932

// The accessors rest on NoteEngine(), so the code page has to be one that selects ZorvNote. 932
// gives set 128, which does so while Shift is not held.
struct NoteControl : Control {
    NoteControl() : Control(932) {}
    qnt::CQntMainWnd& engine() { return ctrl.NoteEngine(); }
    qnt::CQntRichEditCtrl& edit() { return *engine().m_richEdit; }
    // The edit widget separates its lines with a single LF, so text given with CR LF reads back
    // without the CR.
    std::string text() { return FxFromQString(edit().toPlainText()); }

    // Returns the end of the selection. With nothing selected, start and end are equal and this is
    // the caret.
    int caret() {
        int s = 0, e = 0;
        edit().GetSel(s, e);
        return e;
    }
    // The preferences as the file holds them now.
    std::unique_ptr<qnt::CQntNoteEnvironment> saved() {
        // A separate environment filled from the file, so a value that was set in memory but not
        // written does not pass.
        auto env = std::make_unique<qnt::CQntNoteEnvironment>();
        // EXPECT and not ASSERT, because ASSERT needs a function that returns nothing. After a
        // failure the callers still get an object, and their fallback values then make the checks
        // fail.
        EXPECT_TRUE(env->FileToEnv(engine().GetPreferencePath()));
        return env;
    }
};

TEST(SrcEditNote, AJapaneseDisplayHostsTheRichEngineInTheControlsWindow) {
    NoteControl c;
    ASSERT_EQ(c.ctrl.EngineChoice(), EditorEngine::ZorvNote);
    EXPECT_EQ(&c.ctrl.EngineWindow(), &c.engine());
    EXPECT_EQ(c.engine().m_hostWindow, &c.ctrl);
    EXPECT_TRUE(c.engine().isVisible());
    // This is the edit widget inside the engine window, not the window itself; the tests send
    // their keys to it.
    EXPECT_EQ(c.ctrl.GetEditorHWnd(), &c.edit());
    c.ctrl.resize(320, 240);
    EXPECT_EQ(c.engine().geometry(), QRect(0, 0, 320, 240));
}

// Works in three steps: defaults with the preferences removed, setters read back through the
// getter, engine and file, and at the end saving and loading under other paths. The values set in
// the second step are the ones the third expects to find again.
TEST(SrcEditNote, PropertiesAreTheEnginesPreferencesAndEachSetIsSaved) {
    NoteControl c;
    EXPECT_EQ(c.ctrl.GetBackColor(), 16777215u);
    EXPECT_FALSE(c.ctrl.IsModified());
    // What no preference holds reads as the control's defaults.
    for (const char* key : {qnt::kEnvBackColor, qnt::kEnvFontPixel, qnt::kEnvTabSize, qnt::kEnvFontFace,
                            qnt::kEnvAutoIndent, qnt::kEnvCharLevelUndo})
        c.engine().m_env.Remove(key);
    // The text colour is kept in the colour table and not among the plain keys, so it has to be
    // removed separately.
    c.engine().m_env.m_colorVars.Remove(qnt::kColBasis);
    EXPECT_EQ(c.ctrl.GetForeColor(), 0u);
    EXPECT_EQ(c.ctrl.GetBackColor(), 16777215u);
    EXPECT_EQ(c.ctrl.GetFontPixel(), 9);
    EXPECT_EQ(c.ctrl.GetTabSize(), 4);
    EXPECT_EQ(c.ctrl.GetFontName(), "");
    EXPECT_TRUE(c.ctrl.GetAutoIndent());
    EXPECT_FALSE(c.ctrl.GetCharLevelUndo());

    c.ctrl.SetAutoIndent(false);
    EXPECT_TRUE(c.ctrl.IsModified());
    EXPECT_FALSE(c.ctrl.GetAutoIndent());
    // The fallback of -1 tells a stored 0 from a key that is not in the file.
    EXPECT_EQ(c.saved()->GetInt(qnt::kEnvAutoIndent, -1), 0);
    c.ctrl.SetCharLevelUndo(true);
    EXPECT_TRUE(c.ctrl.GetCharLevelUndo());
    EXPECT_EQ(c.saved()->GetInt(qnt::kEnvCharLevelUndo, -1), 1);
    c.ctrl.SetBackColor(RGB(4, 5, 6));
    EXPECT_EQ(c.ctrl.GetBackColor(), RGB(4, 5, 6));
    EXPECT_EQ(c.saved()->GetInt(qnt::kEnvBackColor, -1), static_cast<int>(RGB(4, 5, 6)));
    c.ctrl.SetForeColor(RGB(1, 2, 3));
    EXPECT_EQ(c.ctrl.GetForeColor(), RGB(1, 2, 3));
    EXPECT_EQ(c.engine().m_env.m_colorVars.Color(qnt::kColBasis), RGB(1, 2, 3));

    // Font and tab size show in the editor at once.
    c.ctrl.SetFontName("WenQuanYi Micro Hei Mono");
    c.ctrl.SetFontPixel(20);
    c.ctrl.SetTabSize(8);
    EXPECT_EQ(c.ctrl.GetFontName(), "WenQuanYi Micro Hei Mono");
    EXPECT_EQ(c.ctrl.GetFontPixel(), 20);
    EXPECT_EQ(c.ctrl.GetTabSize(), 8);
    EXPECT_EQ(c.edit().font().family(), QStringLiteral("WenQuanYi Micro Hei Mono"));
    // The size is in points with this engine, despite the member's name. At 96 dots per inch 20
    // points come to about 27 pixels.
    const int pixels = c.edit().font().pixelSize();
    EXPECT_GT(pixels, 20) << "20 points are more pixels than 20";
    // The tab size counts characters, so the distance in pixels is 8 times the engine's character
    // width. The tolerance is for floating-point rounding.
    EXPECT_NEAR(c.edit().tabStopDistance(), 8 * c.engine().m_env.m_charWidth, 0.01);
    const auto file = c.saved();
    EXPECT_EQ(file->GetString(qnt::kEnvFontFace), "WenQuanYi Micro Hei Mono");
    EXPECT_EQ(file->GetInt(qnt::kEnvFontPixel, 0), 20);
    EXPECT_EQ(file->GetInt(qnt::kEnvTabSize, 0), 8);

    // The preference members reach the engine's file.
    const std::string other = (c.dir / "other/SrcEditPref.bin").string();
    // The test does not create the folder "other", so it has to be made on the way to the saved
    // file.
    c.ctrl.SetPreferencePath(other);
    EXPECT_EQ(c.ctrl.SavePreference(), 1);
    EXPECT_TRUE(std::filesystem::exists(other));
    // Changes the value in memory behind the control's back, while the file still holds 8. Reading
    // 8 after the load shows that the file was really read.
    c.engine().m_env.SetInt(qnt::kEnvTabSize, 2);
    EXPECT_EQ(c.ctrl.LoadPreference(), 1);
    EXPECT_EQ(c.ctrl.GetTabSize(), 8);
    c.ctrl.SetPreferencePath((c.dir / "missing.bin").string());
    // A missing file gives 0 and leaves the current preferences as they were, so the tab size is
    // still 8.
    EXPECT_EQ(c.ctrl.LoadPreference(), 0);
    EXPECT_EQ(c.ctrl.GetTabSize(), 8);
}

// Follows the same path as the ZorvEdit test of this name, with the differences of this engine:
// loading needs a wait, lines read back with LF, and a bad line number brings no message.
TEST(SrcEditNote, TextMembersReachTheEngine) {
    NoteControl c;
    std::string lines;
    for (int i = 1; i <= 12; ++i)
        lines += "x" + std::to_string(i) + " = " + kNihon + "\r\n";
    EXPECT_EQ(c.make(lines), 1);
    EXPECT_EQ(c.ctrl.GetLineCount(), 13);
    // Line 10 without asking; out of range changes nothing and says nothing.
    EXPECT_TRUE(c.ctrl.GotoLine(10));
    EXPECT_EQ(c.ctrl.GetCurrentLine(), 9);
    EXPECT_EQ(c.caret(), c.edit().LineIndex(9));
    EXPECT_FALSE(c.ctrl.GotoLine(14));
    EXPECT_FALSE(c.ctrl.GotoLine(0));
    EXPECT_EQ(c.ctrl.GetCurrentLine(), 9);
    EXPECT_TRUE(c.prompts.messages.empty());

    c.dir.write("in.bas", "Const Device = QM100\r\nx = 1\r\n");
    ASSERT_TRUE(c.ctrl.LoadText((c.dir / "in.bas").string()));
    // LoadText may return before the whole text is in, so the text is compared after the wait.
    waitLoaded(c.ctrl);
    ASSERT_FALSE(c.engine().IsLoading());
    EXPECT_EQ(c.text(), "Const Device = QM100\nx = 1\n");
    EXPECT_FALSE(c.ctrl.LoadText((c.dir / "missing.bas").string()));
    // The earlier text was replaced by the load, yet there is nothing to undo: a load does not go
    // into the undo history.
    EXPECT_FALSE(c.ctrl.CanUndo());
    EXPECT_TRUE(c.ctrl.SetDevice("QV2720"));
    EXPECT_EQ(c.text(), "Const Device = QV2720\nx = 1\n");
    EXPECT_TRUE(c.ctrl.CanUndo());
    c.ctrl.Undo();
    EXPECT_EQ(c.text(), "Const Device = QM100\nx = 1\n");
    EXPECT_TRUE(c.ctrl.CanRedo());
    c.ctrl.Redo();
    ASSERT_TRUE(c.ctrl.SaveText((c.dir / "out.bas").string()));
    // The widget holds LF, and saving turns each one back into CR LF.
    EXPECT_EQ(c.dir.read("out.bas"), "Const Device = QV2720\r\nx = 1\r\n");

    c.ctrl.GotoStr("X = 1", 0);
    EXPECT_TRUE(c.ctrl.IsSelected());
    c.ctrl.Copy();
    c.ctrl.GotoLine(3);
    c.ctrl.Paste();
    EXPECT_EQ(c.text(), "Const Device = QV2720\nx = 1\nx = 1");
    c.ctrl.SelectAll();
    c.ctrl.Cut();
    EXPECT_EQ(c.text(), "");
    c.make(kNihon);
    c.ctrl.ClearText();
    EXPECT_EQ(c.text(), "");
    // The ZorvEdit engine reports 0 for the same state, so callers can't take 0 as the sign of an
    // empty text with both engines.
    EXPECT_EQ(c.ctrl.GetLineCount(), 1) << "an empty editor has one line";

    // A file written on Linux loads as its lines and is saved with CR LF.
    c.dir.write("lf.bas", "a = 1\nb = 2\n");
    ASSERT_TRUE(c.ctrl.LoadText((c.dir / "lf.bas").string()));
    waitLoaded(c.ctrl);
    // Two LF breaks give three lines, as two CR LF breaks would.
    EXPECT_EQ(c.ctrl.GetLineCount(), 3);
    ASSERT_TRUE(c.ctrl.SaveText((c.dir / "out.bas").string()));
    EXPECT_EQ(c.dir.read("out.bas"), "a = 1\r\nb = 2\r\n");
}

// First checks the colours in the engine's table, then the words on the screen with colouring off
// and on, and last the help tooltip. The word lists are set before the text, and colouring stays
// off until the plain text has been checked.
TEST(SrcEditNote, ColourAndWordMembersReachTheEnginesColouring) {
    NoteControl c;
    const auto colour = [&](const char* key) { return c.engine().m_env.m_colorVars.Color(key); };
    const COLORREF quoted = colour(qnt::kColString);
    c.ctrl.SetKeywordColor("red");
    EXPECT_EQ(colour(qnt::kColKeyword), RGB(200, 0, 0));
    EXPECT_EQ(colour(qnt::kColString), quoted);
    c.ctrl.SetQuoteColor("violet");
    c.ctrl.SetRemarkColor("gray");
    c.ctrl.SetDefaultColor("#102030");
    EXPECT_EQ(colour(qnt::kColString), RGB(180, 0, 180));
    EXPECT_EQ(colour(qnt::kColRemark), RGB(150, 150, 150));
    EXPECT_EQ(c.ctrl.GetForeColor(), RGB(0x10, 0x20, 0x30));

    // Keywords and user words take the colours set above once lines are coloured.
    c.ctrl.SetKeywordList("Print");
    c.ctrl.SetUserWordList("alpha");
    // Has no visible effect yet. The keyword takes its listed case when its line is coloured, so
    // "print" stays as typed until colouring is on and the screen is refreshed.
    c.ctrl.SetAutoCase(1);
    c.ctrl.EnableColoring(0);
    c.ctrl.MakeText("print alpha");
    EXPECT_EQ(c.text(), "print alpha") << "without colouring the text goes in as it is";
    c.ctrl.RefreshScreen();
    EXPECT_EQ(c.text(), "print alpha") << "nor is it coloured on the screen";
    c.ctrl.EnableColoring(1);
    c.ctrl.RefreshScreen();
    EXPECT_EQ(c.text(), "Print alpha") << "colouring writes the keyword in its listed case";
    // Position 0 is the "P" of "Print", and the colour is the one that "red" stands for above,
    // 200, 0, 0.
    EXPECT_EQ(c.edit().DrawnColour(0), QColor(200, 0, 0));

    // The help tooltip: its phrase, end characters and colour reach the engine's editor.
    c.ctrl.SetHelpTooltip("PRINT", "prints");
    c.ctrl.SetHelpTooltipEndChars("(");
    c.ctrl.SetHelpTooltipColor("yellow");
    EXPECT_TRUE(c.prompts.messages.empty());
    c.make("");
    c.ctrl.SetTextFocus();
    // The phrase was set as "PRINT" and is typed in lower case behind other text, so it is matched
    // without regard to case and at the end of what has been typed.
    QTest::keyClicks(&c.edit(), QStringLiteral("x = print"));
    c.pump(); // the tip follows the key's release
    edt::CFxToolTipCtrl& tip = c.edit().HelpTip();
    ASSERT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.TipText(), QStringLiteral("prints"));
    // Samples one point near the tip's corner for its background; the name "yellow" stands for
    // 180, 180, 0.
    EXPECT_EQ(tip.grab().toImage().pixelColor(3, 3), QColor(180, 180, 0));
    QTest::keyClicks(&c.edit(), QStringLiteral("("));
    c.pump();
    EXPECT_EQ(tip.Duration(), 1) << "the end character sends it away at the next tick";
}

// Covers members on which the two engines differ, such as SetReadOnly, which works here and does
// nothing in ZorvEdit, and members that act the same with both, such as EnableRefreshFont.
TEST(SrcEditNote, MembersOfZorvEditAloneAndTheOnesThatAskNothing) {
    NoteControl c;
    c.make("a = 1");
    c.ctrl.SetIconLink("bas", "Keldar BASIC", "/usr/bin/true");
    EXPECT_FALSE(std::filesystem::exists(c.dir / "data")) << "the rich engine links no file type";
    c.ctrl.OpenBackupDir();
    ASSERT_EQ(c.prompts.opened.size(), 1u);
    // The prompts object records the folder it was asked to open, so the test can compare the
    // path.
    EXPECT_EQ(c.prompts.opened[0], (c.dir / "SrcEdit/Backup").string());
    c.ctrl.EnableRefreshFont(1);
    ASSERT_EQ(c.prompts.messages.size(), 1u);
    EXPECT_EQ(c.prompts.messages[0], ": Do not call 'EnableRefreshFont' method");
    // Read-only keeps the keys from editing.
    c.ctrl.SetReadOnly(1);
    c.ctrl.SetTextFocus();
    QTest::keyClicks(&c.edit(), QStringLiteral("b"));
    EXPECT_EQ(c.text(), "a = 1");
    c.ctrl.SetReadOnly(0);
    QTest::keyClicks(&c.edit(), QStringLiteral("b"));
    // One "b" and not two: the key typed while read-only was dropped and not kept for later. The
    // caret is still at the start.
    EXPECT_EQ(c.text(), "ba = 1");
}

// The order matters: the text is set, the caret placed, the widget painted and the counters
// cleared before the first key. Otherwise the counts would mix with those from the preparation.
TEST(SrcEditNote, TheEnginesNotificationsBecomeTheThreeEvents) {
    NoteControl c;
    c.make("one\r\ntwo\r\nthree");
    c.ctrl.GotoLine(1); // goes there without a report
    QTest::qWait(20);   // the engine reports typing once it has been painted
    c.pump();
    c.changeLine = c.changeText = 0;
    QTest::keyClicks(&c.edit(), QStringLiteral("x"));
    EXPECT_EQ(c.changeText, 0) << "the notification is posted, not sent";
    c.pump();
    EXPECT_EQ(c.changeText, 1);
    // The line is reported before the key moves the caret: the first Down leaves line 0, which
    // was never reported, the second one line 1.
    QTest::keyClick(&c.edit(), Qt::Key_Down);
    QTest::keyClick(&c.edit(), Qt::Key_Down);
    c.pump();
    EXPECT_EQ(c.changeLine, 2);
    EXPECT_EQ(c.ctrl.GetCurrentLine(), 2);
    QTest::keyClick(&c.edit(), Qt::Key_R, Qt::ControlModifier);
    c.pump();
    EXPECT_EQ(c.pressRKey, 1);
    EXPECT_EQ(c.text(), "xone\ntwo\nthree") << "Ctrl+R types nothing";
}

// Checks that this engine's preprocessor record goes through the same messages as ZorvEdit's:
// empty on success, otherwise the text in the chosen language.
TEST(SrcEditNote, PreprocessGivesTheEnginesRecordAsAMessage) {
    NoteControl c;
    // The library may be empty but has to exist, since a missing one is reported as an error.
    c.dir.write("lib.bas", "");
    const std::string lib = (c.dir / "lib.bas").string();
    const std::string out = (c.dir / "out/pre.txt").string();
    c.ctrl.SetKoreanMessages(false);
    // The Japanese characters stand right behind the macro name. The output must have N replaced
    // by 5 and their bytes unchanged.
    c.make("#define N 5\r\nx = N " + kNihon);
    EXPECT_EQ(c.ctrl.Preprocess(out, lib), "");
    EXPECT_NE(c.dir.read("out/pre.txt").find("x = 5 " + kNihon), std::string::npos);
    c.make("#if 1\r\nx = 1");
    EXPECT_EQ(c.ctrl.Preprocess(out, lib), "The #endif statement is needed.");
    c.ctrl.SetKoreanMessages(true);
    EXPECT_EQ(c.ctrl.Preprocess(out, lib),
              "#endif \xB9\xAE\xC0\xCC \xC7\xCA\xBF\xE4\xC7\xD5\xB4\xCF\xB4\xD9.");
}

// Places the control in a host window with shortcuts of its own. Ctrl+S and F2 belong to the host;
// Ctrl+Z and Ctrl+J have host shortcuts too, but the editor must take them first. The find
// dialog's keys are checked last, in the same window.
TEST(SrcEditNote, TheEditorsKeysWinOverTheHostsShortcutsAndTheOthersReachThem) {
    HostWindow host;
    testing::TempDir dir;
    testing::ScopedXdgHome xdg;
    // Has to be in force before the control is created, because the engine is chosen at
    // construction.
    edt::test::ScopedCodePage cp(932);
    auto* ctrl = new CSrcEditCtrl(&host, edt::test::pathsIn(dir));
    ASSERT_EQ(ctrl->EngineChoice(), EditorEngine::ZorvNote);
    ctrl->resize(400, 300);
    int saves = 0, hostUndos = 0, monitors = 0, hostJ = 0;
    host.addShortcut(QKeySequence(QStringLiteral("Ctrl+S")), saves);
    host.addShortcut(QKeySequence(QStringLiteral("Ctrl+Z")), hostUndos);
    host.addShortcut(QKeySequence(QStringLiteral("Ctrl+J")), hostJ);
    host.addShortcut(QKeySequence(Qt::Key_F2), monitors);
    host.resize(400, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    ctrl->MakeText("abc");
    waitLoaded(*ctrl);
    ctrl->SetTextFocus();
    QWidget* edit = ctrl->GetEditorHWnd();
    // The cast is valid because the ASSERT above made sure that the rich-text engine is the one
    // hosted; GetEditorHWnd() itself returns a plain QWidget.
    auto* rich = static_cast<qnt::CQntRichEditCtrl*>(edit);
    QTest::keyClicks(edit, QStringLiteral("x"));
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(monitors, 1);
    EXPECT_EQ(FxFromQString(rich->toPlainText()), "xabc") << "the host's keys type nothing";
    QTest::keyClick(edit, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(hostJ, 0) << "the editor swallows its alignment key";
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(hostUndos, 0);
    // A single undo takes back the typed "x". Ctrl+J and the host's keys in between must therefore
    // have left no undo step of their own.
    EXPECT_EQ(FxFromQString(rich->toPlainText()), "abc") << "Ctrl+Z is the editor's undo";
    EXPECT_EQ(host.keys, 0);

    // Enter in the find dialog searches and Esc closes it; neither reaches the host.
    ctrl->NoteEngine().m_blinkMs = 0;
    ctrl->MakeText("one\r\ntwo target\r\nthree");
    waitLoaded(*ctrl);
    ctrl->Find();
    qnt::CQntFindReplaceDialog* find = ctrl->NoteEngine().m_openFindDialog;
    ASSERT_NE(find, nullptr);
    find->show();
    find->m_findEdit->setText(QStringLiteral("target"));
    QTest::keyClick(find->m_findEdit, Qt::Key_Return);
    QApplication::processEvents();
    // "target" stands on the second line, which is index 1. The match is also left selected.
    EXPECT_EQ(ctrl->GetCurrentLine(), 1);
    EXPECT_TRUE(ctrl->IsSelected());
    EXPECT_EQ(ctrl->NoteEngine().m_openFindDialog, find) << "the dialog stays open for the next search";
    QTest::keyClick(find->m_findEdit, Qt::Key_Escape);
    // Lets a close that ends in a posted event finish before the pointer is checked.
    QApplication::processEvents();
    EXPECT_EQ(ctrl->NoteEngine().m_openFindDialog, nullptr);
    EXPECT_EQ(host.keys, 0);
}

// Draws a small program with Japanese in the remark and in the quoted text, checks the drawing by
// counting pixels and saves the picture.
TEST(SrcEditNote, ScreenWithAJapaneseProgram) {
    NoteControl c;
    c.ctrl.SetFontName("WenQuanYi Micro Hei Mono");
    c.ctrl.SetKeywordList("Dim,As,Integer,Do,Loop,Print,Const,Device");
    // The sample holds a remark, listed keywords and a quoted string, one for each colour counted
    // below. Without one of them the matching count would have nothing to find.
    c.make("' " + kNihon +
           " \x83\x7c\x83\x93\x83\x76 (the pump)\r\nConst Device = QM100\r\n"
           "Dim A As Integer\r\nDo\r\n\tA = A + 1\r\n\tPrint \"" +
           kNihon + " = \", A\r\nLoop");
    c.ctrl.GotoLine(4);
    QApplication::processEvents();
    const QImage image = kq::testing::renderWidget(c.ctrl);
    // The editor's white page fills most of the control; keywords, the remark and the quoted text
    // each show in their own colour.
    EXPECT_GT(kq::testing::countPixels(image, QColor(Qt::white)), image.width() * image.height() / 2);
    // Counts pixels within 40 of the colour and not just exact ones, because smoothed letter edges
    // blend the text colour with the page.
    const auto near = [&](const char* key) {
        return kq::testing::countPixelsNear(image, edt::ToQColor(c.engine().m_env.m_colorVars.Color(key)),
                                            40);
    };
    EXPECT_GT(near(qnt::kColKeyword), 0);
    EXPECT_GT(near(qnt::kColRemark), 0);
    EXPECT_GT(near(qnt::kColString), 0);
    kq::testing::saveScreen(image, QStringLiteral("srcedit_control_ja"));
}

} // namespace
} // namespace kq::test
