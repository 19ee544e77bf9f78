// The engine window headless with Japanese and Chinese texts: host operations, notifications,
// keys, colours as they are drawn, find and replace, long loads, preferences and printing.
#include "editor/engine/CEdtHostMessage.h"
#include "editor/engine/VirtualKeys.h"
#include "editor/preprocessor/CEdtSystemLibrary.h"
#include "editor/richengine/CDlgPpAppearance.h"
#include "editor/richengine/CDlgPpPhrase.h"
#include "editor/richengine/CQntFindReplaceDialog.h"
#include "editor/richengine/CQntGotoLineDialog.h"
#include "editor/richengine/CQntMainWnd.h"
#include "editor/richengine/CQntProgressDialog.h"
#include "editor/richengine/CQntShtPreference.h"
#include "editor/richengine/FxRichClipboard.h"
#include "editor/richengine/RichEditUtil.h"
#include "editor/richengine/RichText.h"
#include "framework/qt/FxQtText.h"
#include "platform/CodePage.h"
#include "testing/TempDir.h"
#include "testing/qt/ScreenShot.h"

#include "RecordingPrompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <utility>
#include <vector>

namespace kq::qnt {
namespace {

using testing::RecordingPrompts;
using testing::TestClipboard;

// Two characters in four bytes. Editor positions count characters, so this text moves the
// following positions by 2, while text() returns all four bytes.
const std::string kNihon = "\x93\xfa\x96\x7b";      // 日本 in 932
// A single character of two bytes. Code that walked the text byte by byte would take its second
// byte for a letter of its own.
const std::string kKana = "\x83\x41";               // ア, its trail byte is the letter A
const std::string kChinese936 = "\xd6\xd0\xce\xc4"; // 中文 in 936

// Records the notifications the engine posts to its host.
class HostRecorder : public QObject {
public:
    // The event type is checked before the cast, and returning true ends the handling there.
    // Posted events arrive only when the event loop runs, so tests call settle() before they read
    // a count.
    bool event(QEvent* e) override {
        if (e->type() == edt::CEdtHostMessage::EventType()) {
            messages.push_back(static_cast<edt::CEdtHostMessage*>(e)->m_message);
            return true;
        }
        return QObject::event(e);
    }
    int count(unsigned m) const { return static_cast<int>(std::count(messages.begin(), messages.end(), m)); }
    std::vector<unsigned> messages;
};

// Each test gets a new engine that is not shown; its prompts, clipboard and host are objects the
// test can read. Tests that depend on painting call showAndPaint() first. Text goes in and comes
// out as code page bytes, with \r\n between lines, but a line break counts as one position in the
// editor.
class EngineWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The setting is shared by the whole process, not owned by the engine. It is made before
        // any text is converted, and TearDown sets it to 0 so that 932, or the 936 some tests
        // choose, does not reach the next test.
        platform::setAnsiCodePage(932);
        engine = std::make_unique<CQntMainWnd>();
        engine->m_prompts = &prompts;
        engine->m_clipboard = &clipboard;
        engine->m_blinkMs = 0;
        engine->m_hostWindow = &host;
        // The spelling in this list matters as well as the words: i_MakeText with colouring on
        // rewrites a listed word in the case given here, so print comes back as Print.
        engine->i_SetKeywordList("Print,Dim,As,String,Const,Device,If,Then");
        engine->resize(500, 300);
    }
    void TearDown() override {
        // The engine goes first, while the code page and the objects it points to are still in
        // place.
        engine.reset();
        platform::setAnsiCodePage(0);
    }

    CQntRichEditCtrl& edit() { return *engine->m_richEdit; }
    // Replaces the text and waits for the background colouring to end.
    void load(const std::string& text) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on with whatever text the editor then holds.
        ASSERT_EQ(engine->i_MakeText(text.c_str()), 1);
        waitLoaded();
    }
    // Colouring proceeds from the event loop, so waiting means running events in slices of up to
    // 20 ms. The time limit turns a load that never ends into a failure instead of a hang.
    void waitLoaded(int ms = 60000) {
        QElapsedTimer t;
        t.start();
        while (engine->IsLoading() && t.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(engine->IsLoading());
    }
    // The first pass of events lets the window come up, repaint() then draws it at once, and the
    // second pass delivers what the painting posted.
    void showAndPaint() {
        engine->show();
        QApplication::processEvents();
        engine->repaint();
        QApplication::processEvents();
    }
    QColor colourAt(int pos) { return edit().DrawnColour(pos); }
    std::string text() { return FxRichEditGetWindowText(edit()); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(&edit(), k, mods); }
    // Runs what is pending, a fixed number of times, so it cannot hang. It does not wait for
    // timers that are not yet due; use a timed loop for those.
    void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // The engine holds plain pointers to these objects. Members are destroyed in reverse order, so
    // they must stay declared before the engine to outlive it.
    HostRecorder host;
    RecordingPrompts prompts;
    TestClipboard clipboard;
    kq::testing::ScopedXdgHome xdg;
    std::unique_ptr<CQntMainWnd> engine;
};

TEST_F(EngineWindowTest, MakeTextColoursEachSpan) {
    load("print \"" + kNihon + "\" 'x" + kKana + "\r\n" + kKana + "Print");
    EXPECT_EQ(text(), "Print \"" + kNihon + "\" 'x" + kKana + "\r\n" + kKana + "Print"); // auto case
    EXPECT_EQ(edit().GetLineCount(), 2);
    EXPECT_EQ(colourAt(0), QColor(0, 0, 200));  // keyword
    EXPECT_EQ(colourAt(5), QColor(0, 0, 0));    // blank
    EXPECT_EQ(colourAt(7), QColor(200, 50, 0)); // 日 inside the string
    EXPECT_EQ(colourAt(11), QColor(0, 200, 0)); // the remark
    EXPECT_EQ(colourAt(13), QColor(0, 200, 0)); // ア inside the remark
    EXPECT_EQ(colourAt(15), QColor(0, 0, 0));   // ア on line 2
    EXPECT_EQ(colourAt(16), QColor(0, 0, 200)); // Print right after it
    // Neither the load nor the change of letter case it makes may be left as an undo step.
    EXPECT_FALSE(engine->i_CanUndo());
    // Host colours come in force at the next colouring.
    engine->i_SetKeywordColor("red");
    engine->i_RefreshScreen();
    // The host's colour names are not the toolkit's: red is drawn as 200, 0, 0 and not as 255, 0,
    // 0.
    EXPECT_EQ(colourAt(0), QColor(200, 0, 0));
    showAndPaint();
    kq::testing::saveScreen(*engine, "richengine_main_japanese");
}

// Edits the engine does not make itself (the toolkit's own keys, a middle-button paste) move the
// colours with the text: text put in takes its left neighbour's colour, lines split and joined keep
// theirs, and the screen shows them.
TEST_F(EngineWindowTest, ColoursFollowTheTextThroughTheToolkitsOwnEdits) {
    // Positions before the edits: the string 6 to 9, the remark 11 to 14, the break 15, Dim from
    // 16.
    load("Print \"ab\" 'rem\r\nDim x");
    const QColor keyword(0, 0, 200), quoted(200, 50, 0), remark(0, 200, 0);
    ASSERT_EQ(colourAt(7), quoted);
    // Unreported, so that the engine does not paint the caret's line over as a change of the user's.
    edit().SetChangeNotify(false);
    QTextCursor c(edit().document());
    // Replaces the given number of characters at a position through a document cursor, so the
    // change does not pass through the engine's key handling. Both setPosition calls are needed:
    // the first drops the old selection, the second makes the new one.
    auto edit_ = [&](int at, int removed, const QString& inserted) {
        c.setPosition(at);
        c.setPosition(at + removed, QTextCursor::KeepAnchor);
        c.insertText(inserted);
        settle();
    };
    // Position 7 is the first character after the opening quote, so the new text takes the quote's
    // colour. Two characters more move the remark from 11 to 13.
    edit_(7, 0, "zz"); // inside the string: Print "azzb" 'rem / Dim x
    EXPECT_EQ(colourAt(8), quoted);
    EXPECT_EQ(colourAt(13), remark);
    // The break itself takes position 13, which moves the remark to 14 and Dim to 19.
    edit_(13, 0, "\n"); // a break before the remark: Print "azzb" / 'rem / Dim x
    EXPECT_EQ(edit().GetLineCount(), 3);
    EXPECT_EQ(colourAt(14), remark);
    EXPECT_EQ(colourAt(19), keyword);
    // Position 18 is the break after the remark. With it gone, 17 is the remark's last letter and
    // 18 the D of Dim.
    edit_(18, 1, ""); // the remark's line joins the last: 'remDim x
    EXPECT_EQ(colourAt(17), remark);
    EXPECT_EQ(colourAt(18), keyword) << "the joined line keeps its colours";
    edit_(0, 0, "Q"); // at the start of the text it takes the colour after it
    EXPECT_EQ(colourAt(0), keyword);
    EXPECT_EQ(colourAt(1), keyword);

    // The screen draws them: some pixel of the first line is the keyword's blue.
    showAndPaint();
    const QImage image = edit().viewport()->grab().toImage();
    // A new cursor stands at position 0, so its rectangle gives the top and bottom of the first
    // line as drawn.
    const QRect line = edit().cursorRect(QTextCursor(edit().document()));
    bool blue = false;
    for (int x = 0; x < image.width() && !blue; ++x)
        for (int y = line.top(); y <= line.bottom() && !blue; ++y) {
            const QColor p = image.pixelColor(x, y);
            // The limits leave room for smoothed glyph edges but still tell the colours apart: the
            // keyword's 0, 0, 200 passes, while the string, the remark, black and a white
            // background each fail at least one of the three tests.
            blue = p.blue() > 150 && p.red() < 80 && p.green() < 80;
        }
    EXPECT_TRUE(blue);
}

TEST_F(EngineWindowTest, ChineseTextInCodePage936) {
    // The engine already exists when the code page changes, so it must read the page in force at
    // each load and not keep the one it was built under.
    platform::setAnsiCodePage(936);
    load("Print " + kChinese936 + " 'rem");
    EXPECT_EQ(text(), "Print " + kChinese936 + " 'rem");
    // 6 for Print and its blank, 2 for the Chinese characters, 1 blank and 4 for the remark make
    // 13; the same text has 15 bytes. The remark therefore starts at 9.
    EXPECT_EQ(FxRichEditGetTextLength(edit()), 13);
    EXPECT_EQ(colourAt(0), QColor(0, 0, 200));
    EXPECT_EQ(colourAt(9), QColor(0, 200, 0));
    showAndPaint();
    kq::testing::saveScreen(*engine, "richengine_main_chinese");
}

TEST_F(EngineWindowTest, HostOperationsOnLinesSelectionAndFiles) {
    load("a\r\nb\r\n" + kNihon + "\r\nd");
    EXPECT_EQ(engine->i_GetCurrentLine(), 0);
    for (int bad : {0, -3, 5})
        EXPECT_EQ(engine->i_GotoLine(bad), 0);
    EXPECT_EQ(engine->i_GetCurrentLine(), 0);
    EXPECT_EQ(engine->i_GotoLine(4), 1);
    EXPECT_EQ(engine->i_GetCurrentLine(), 3);
    EXPECT_EQ(engine->i_IsSelected(), 0);
    engine->i_SelectAll();
    EXPECT_EQ(engine->i_IsSelected(), 1);
    engine->i_Copy();
    EXPECT_EQ(clipboard.text, "a\r\nb\r\n" + kNihon + "\r\nd");

    kq::testing::TempDir dir;
    const std::string path = (dir.path() / "prog.bas").string();
    EXPECT_EQ(engine->i_SaveText(path.c_str()), 1);
    EXPECT_EQ(kq::testing::readFile(path), "a\r\nb\r\n" + kNihon + "\r\nd");
    // The path uses the file just saved as a directory, so it cannot be opened for writing and the
    // save must return 0.
    EXPECT_EQ(engine->i_SaveText((dir.path() / "prog.bas" / "x").string().c_str()), 0);
    engine->i_ClearText();
    EXPECT_EQ(text(), "");
    // A file that does not exist makes the load return 0.
    EXPECT_EQ(engine->i_LoadText((dir.path() / "none.bas").string().c_str()), 0);
    EXPECT_EQ(engine->i_LoadText(path.c_str()), 1);
    waitLoaded();
    EXPECT_EQ(text(), "a\r\nb\r\n" + kNihon + "\r\nd");
    // The ending is matched whatever its case. The markup is read and not shown: the font table
    // vanishes, the two \' codes give the two bytes of one character, and \par becomes a line
    // break.
    dir.write("doc.Rtf", "{\\rtf1{\\fonttbl{\\f0 x;}}print \\'93\\'fa\\par}");
    EXPECT_EQ(engine->i_LoadText((dir.path() / "doc.Rtf").string().c_str()), 1);
    waitLoaded();
    EXPECT_EQ(text(), "print \x93\xfa\r\n"); // a load does not change letter case

    engine->i_SetReadOnly(1);
    // The caret is put into the text first, so that the key would change it if the editor were not
    // read-only.
    edit().SetSel(0, 0);
    key(Qt::Key_X);
    EXPECT_EQ(text(), "print \x93\xfa\r\n");
    engine->i_SetReadOnly(0);
    EXPECT_EQ(engine->i_GetEditorHWnd(), &edit());

    engine->i_EnableColoring(0);
    ASSERT_EQ(engine->i_MakeText("print x"), 1);
    // With colouring off nothing is left for the event loop: the whole text is there when the call
    // returns, which is why load() and its wait are not used. The listed word also keeps its lower
    // case.
    EXPECT_FALSE(engine->IsLoading());
    EXPECT_EQ(text(), "print x");
}

TEST_F(EngineWindowTest, SetDeviceRewritesAndUndoes) {
    load("x\r\n\tcOnSt  DeVice= QM520 ' old\r\nPrint " + kNihon);
    const std::string before = text(); // the load wrote the listed words in their listed case
    EXPECT_EQ(before, "x\r\n\tConst  Device= QM520 ' old\r\nPrint " + kNihon);
    EXPECT_EQ(engine->i_SetDevice("QM700"), 1);
    // The line is written anew in one fixed form: the tab before it stays, the spacing is made
    // regular, and the remark after the old device goes. The other lines are untouched.
    EXPECT_EQ(text(), "x\r\n\tConst Device = QM700\r\nPrint " + kNihon);
    // Position 3 is the C of Const, after x, the break and the tab. The new line must be coloured
    // by the time the call returns.
    EXPECT_EQ(colourAt(3), QColor(0, 0, 200));
    engine->i_Undo();
    // One undo brings back the old line whole, with its spacing and its remark.
    EXPECT_EQ(text(), before);
    engine->i_Redo();
    EXPECT_EQ(text(), "x\r\n\tConst Device = QM700\r\nPrint " + kNihon);
    engine->i_ClearText();
    engine->i_SetDevice("QM520");
    // Without such a line in the text, one is put in with a line break after it.
    EXPECT_EQ(text(), "Const Device = QM520\r\n");
}

TEST_F(EngineWindowTest, PreprocessRecordsAndOutput) {
    kq::edt::CEdtSystemLibrary::ResetInstance(); // a missing library is reported until one was read
    kq::testing::TempDir dir;
    load("Print 1");
    edt::CEdtSystemLibrary::ResetInstance(); // a fresh process, whatever ran before
    const std::string out = (dir.path() / "p.$$$").string();
    const std::string bad = engine->i_Preprocess(out.c_str(), (dir.path() / "nolib.bas").string().c_str());
    // A failure comes back as one record with exactly two bars: a number before the first and the
    // message after the last. The field between them is not checked here.
    EXPECT_EQ(bad.substr(0, 3), "21|");
    EXPECT_EQ(std::count(bad.begin(), bad.end(), '|'), 2);
    EXPECT_EQ(bad.substr(bad.rfind('|')), "|Cannot recognize System Library.");
    // A failed run must not leave an output file behind.
    EXPECT_FALSE(dir.exists("p.$$$"));
    const std::string lib = (kq::testing::sourceDir() / "data" / "vzcbslib.bas").string();
    load("Print \"" + kNihon + "\"\r\n#if 1");
    // The #if is never closed. The same text without it succeeds just below, so this record is
    // about the directive and not about the library.
    EXPECT_EQ(engine->i_Preprocess(out.c_str(), lib.c_str()).substr(0, 2), "8|");
    load("Print \"" + kNihon + "\"");
    // An empty string is the result of a run without errors.
    EXPECT_EQ(engine->i_Preprocess(out.c_str(), lib.c_str()), "");
    const std::string written = dir.read("p.$$$");
    EXPECT_EQ(written.substr(0, 13), "%file alias\r\n");
    // Searched for and not compared with the whole file, because more is written around the line.
    // The Japanese bytes must pass through unchanged.
    EXPECT_NE(written.find("F00000001Print \"" + kNihon + "\""), std::string::npos) << written;
}

TEST_F(EngineWindowTest, NotificationsWaitForPaintAndFollowLines) {
    load("Print 1\r\nPrint 2\r\nPrint 3");
    edit().setFocus();
    key(Qt::Key_X);
    settle();
    EXPECT_EQ(host.count(edt::WM_EDT_CHANGETEXT), 0); // not painted yet
    showAndPaint();
    edit().SetSel(0, 0);
    engine->FireChangeLineIfNecessary();
    settle();
    host.messages.clear();
    key(Qt::Key_Down); // reported before the caret moves: still line 0
    settle();
    EXPECT_EQ(host.count(edt::WM_EDT_CHANGELINE), 0);
    key(Qt::Key_Down);
    settle();
    EXPECT_EQ(host.count(edt::WM_EDT_CHANGELINE), 1);
    key(Qt::Key_Y);
    settle();
    EXPECT_EQ(host.count(edt::WM_EDT_CHANGETEXT), 1);
    key(Qt::Key_Backspace); // an action of the engine's own is reported as well
    settle();
    // The messages are not cleared in between, so 2 means one for the typed letter and one for
    // Backspace.
    EXPECT_EQ(host.count(edt::WM_EDT_CHANGETEXT), 2);
    const std::string before = text();
    // In a Windows rich edit control these three keys align the paragraph. Here they must change
    // neither text nor alignment; Ctrl+R is passed on to the host instead.
    key(Qt::Key_R, Qt::ControlModifier);
    key(Qt::Key_E, Qt::ControlModifier);
    key(Qt::Key_J, Qt::ControlModifier);
    settle();
    EXPECT_EQ(host.count(edt::WM_EDT_PRESSRKEY), 1);
    EXPECT_EQ(text(), before);
    EXPECT_EQ(edit().alignment(), Qt::AlignLeft);
}

TEST_F(EngineWindowTest, TypingUndoGroupsAndIndentation) {
    load("");
    showAndPaint();
    edit().setFocus();
    QTest::keyClicks(&edit(), "print");
    key(Qt::Key_Space);
    EXPECT_EQ(text(), "print ");
    // Two undo steps must cover six typed characters, so letters typed in a row are grouped and
    // not taken back one at a time.
    engine->i_Undo();
    engine->i_Undo();
    EXPECT_EQ(text(), "");
    EXPECT_EQ(engine->i_CanRedo(), 1);
    // Auto indentation: the new line takes the tabs of the line above; one undo takes both back.
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    QTest::keyClicks(&edit(), "If");
    key(Qt::Key_Return);
    EXPECT_EQ(text(), "\t\tIf\r\n\t\t");
    engine->i_Undo();
    EXPECT_EQ(text(), "\t\tIf");
    EXPECT_EQ(colourAt(2), QColor(0, 0, 200)); // the line left by Enter was coloured
}

TEST_F(EngineWindowTest, UpAndDownKeepTheColumnAcrossShortLines) {
    // The lines start at 0, 9, 12 and 21. The last one is empty, because the text ends with a
    // break.
    load("abcdefgh\r\nab\r\nabcdefgh\r\n");
    edit().setFocus();
    // Returns the caret and also checks on every read that no selection is left, since the two
    // ends must be equal.
    auto caret = [this] {
        int s = 0, e = 0;
        edit().GetSel(s, e);
        EXPECT_EQ(s, e);
        return e;
    };
    edit().SetSel(6, 6);
    key(Qt::Key_Right); // column 7 becomes the goal
    key(Qt::Key_Down);
    EXPECT_EQ(caret(), 11) << "the end of the short line";
    key(Qt::Key_Down);
    EXPECT_EQ(caret(), 19) << "back in column 7";
    key(Qt::Key_Down);
    EXPECT_EQ(caret(), 21) << "the empty last line";
    key(Qt::Key_Up);
    EXPECT_EQ(caret(), 19);
    // A sideways move takes a new column.
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    key(Qt::Key_Up);
    EXPECT_EQ(caret(), 11);
    key(Qt::Key_Up);
    EXPECT_EQ(caret(), 5);
    key(Qt::Key_Up);
    EXPECT_EQ(caret(), 5) << "the first line keeps the caret";
}

TEST_F(EngineWindowTest, HelpTooltipFollowsThePhraseBeforeTheCaret) {
    load("");
    showAndPaint();
    // The phrase is matched without regard to case: the test types it as print( and later as
    // PRINT(, and both show the tip.
    engine->i_SetHelpTooltip("Print(", "PRINT value");
    engine->i_SetHelpTooltipEndChars(")");
    engine->i_SetHelpTooltipColor("yellow");
    edit().setFocus();
    edt::CFxToolTipCtrl& tip = edit().HelpTip();
    // The tip may go some time after the key, so one pass of events is not enough. The loop gives
    // up after ten seconds and leaves the verdict to the check that follows it.
    auto waitHidden = [&tip] {
        QElapsedTimer t;
        t.start();
        while (tip.isVisible() && t.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    QTest::keyClicks(&edit(), "x = print(");
    settle();
    ASSERT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.TipText(), QStringLiteral("PRINT value"));
    const QRect caret = edit().cursorRect();
    // The tip's geometry is in screen coordinates, so the caret's position in the viewport has to
    // be mapped before the two can be compared.
    EXPECT_EQ(tip.geometry().topLeft(),
              edit().viewport()->mapToGlobal(QPoint(caret.left(), caret.top() + 9 + 10)))
        << "below the caret line";
    // A point just inside the corner shows the tip's background. The host's yellow is drawn as
    // 180, 180, 0.
    EXPECT_EQ(tip.grab().toImage().pixelColor(3, 3), QColor(180, 180, 0));
    QTest::keyClicks(&edit(), "1");
    settle();
    EXPECT_TRUE(tip.isVisible()) << "the arguments keep it";
    QTest::keyClicks(&edit(), ")");
    waitHidden();
    EXPECT_FALSE(tip.isVisible()) << "the end character hides it";
    // Onto the phrase with the arrow keys: nothing shows.
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    settle();
    // The line reads x = print(1) with 12 characters. Two steps left from its end put the caret at
    // 10, right after the bracket, which is where typing had shown the tip.
    EXPECT_EQ(edit().textCursor().position(), 10);
    EXPECT_FALSE(tip.isVisible());
    // Typing right after it shows it again; a selection leaves it as it is.
    key(Qt::Key_End);
    key(Qt::Key_Return);
    QTest::keyClicks(&edit(), "PRINT(");
    settle();
    EXPECT_TRUE(tip.isVisible());
    edit().setFocus();
    engine->i_SelectAll();
    // A key that changes nothing still makes the editor look at the tip again, now with a
    // selection present.
    key(Qt::Key_Shift);
    settle();
    EXPECT_TRUE(tip.isVisible());
    // Checked without running events, so the tip must be hidden within the loss of focus itself.
    edit().clearFocus();
    EXPECT_FALSE(tip.isVisible()) << "losing the focus hides it";
}

TEST_F(EngineWindowTest, EveryChangeOfTheTextUndoes) {
    load("abc\r\ndef");
    showAndPaint();
    edit().setFocus();
    // Overwrite mode: the typed key takes the place of the character after the caret.
    edit().SetSel(1, 1);
    edit().setOverwriteMode(true);
    QTest::keyClicks(&edit(), "X");
    edit().setOverwriteMode(false);
    EXPECT_EQ(text(), "aXc\r\ndef");
    // Edits the control makes without a key of the engine's.
    QTextCursor c = edit().textCursor();
    c.setPosition(4);
    c.setPosition(6, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    settle();
    EXPECT_EQ(text(), "aXc\r\nf");
    edit().SetSel(4, 4);
    edit().insertPlainText("Q\nR");
    settle();
    EXPECT_EQ(text(), "aXc\r\nQ\r\nRf");
    // Three changes were made, so there must be exactly three steps. The overwritten character is
    // one of them, although it both removes and inserts text.
    for (const char* before : {"aXc\r\nf", "aXc\r\ndef", "abc\r\ndef"}) {
        engine->i_Undo();
        EXPECT_EQ(text(), before);
    }
    EXPECT_EQ(engine->i_CanUndo(), 0);
    for (const char* after : {"aXc\r\ndef", "aXc\r\nf", "aXc\r\nQ\r\nRf"}) {
        engine->i_Redo();
        EXPECT_EQ(text(), after);
    }
}

// However a load ends (coloured in many pieces, replaced before its end, cleared), the changes
// after it are told against the text it left: each undoes to exactly the text before it.
TEST_F(EngineWindowTest, ChangesAfterALoadUndoAgainstTheLoadedText) {
    std::string many; // several clusters of the background colouring
    for (int i = 0; i < 700; ++i)
        many += "Print " + kNihon + " " + std::to_string(i) + "\r\n";
    const std::vector<std::pair<const char*, std::function<void()>>> loads = {
        {"coloured", [&] { load(many); }},
        {"replaced by a plain load",
         [&] {
             engine->i_MakeText(many.c_str());
             engine->i_EnableColoring(0);
             engine->i_MakeText("Print 3\r\nEnd");
             engine->i_EnableColoring(1);
             settle();
         }},
        {"cleared", [&] {
             engine->i_MakeText(many.c_str());
             engine->i_ClearText();
             edit().insertPlainText("Print 5\nEnd");
             // The inserted text stands for a loaded one, so its own undo step is dropped.
             // Otherwise the final check, that nothing is left to undo, would fail.
             edit().ResetActions();
             settle();
         }},
    };
    for (const auto& [how, loadText] : loads) {
        SCOPED_TRACE(how);
        loadText();
        waitLoaded();
        const std::string loaded = text();
        // The range removed next starts at 2 and ends near the text's end, so a very short text
        // would not give a valid one.
        ASSERT_GT(loaded.size(), 8u);
        QTextCursor c = edit().textCursor();
        c.setPosition(2);
        // characterCount() includes the separator that closes the last block. For Print 3 and End
        // it is 12, so positions 2 to 9 go and Prnd is left.
        c.setPosition(edit().document()->characterCount() - 3, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        settle();
        const std::string removed = text();
        edit().SetSel(1, 1);
        edit().insertPlainText("Q\nR");
        settle();
        engine->i_Undo();
        EXPECT_EQ(text(), removed);
        engine->i_Undo();
        EXPECT_EQ(text(), loaded);
        EXPECT_EQ(engine->i_CanUndo(), 0);
    }
}

TEST_F(EngineWindowTest, AnInputMethodCommitOverASelectionUndoesInOneStep) {
    load("abcd");
    showAndPaint();
    edit().setFocus();
    edit().SetSel(1, 3);
    // The toolkit takes the selected text out as soon as a composition begins, and the commit
    // arrives as a separate event. The two must still form one undo step, or the first undo would
    // leave ad.
    QInputMethodEvent compose(QString::fromUtf8("\xe3\x81\xab"), {}); // に, composing
    QApplication::sendEvent(&edit(), &compose);
    QInputMethodEvent commit;
    commit.setCommitString(FxToQString(kNihon.substr(0, 2))); // 日
    QApplication::sendEvent(&edit(), &commit);
    settle();
    EXPECT_EQ(text(), "a" + kNihon.substr(0, 2) + "d");
    engine->i_Undo();
    EXPECT_EQ(text(), "abcd");
    engine->i_Redo();
    EXPECT_EQ(text(), "a" + kNihon.substr(0, 2) + "d");
}

// Text the code page lacks (Hangul in 932 and 936) enters as the '?' that storing it writes,
// however it comes in; what the code page holds around it enters whole. The screen then shows
// what a save writes. (The middle-button paste is tried on a real X server.)
TEST_F(EngineWindowTest, TextTheCodePageLacksEntersAsItIsStored) {
    const QString mixed = QString::fromUtf16(u"a\uD55C\u65E5b"); // a한日b
    // Skips the a and the Hangul letter, which are replaced by the a and the question mark; the
    // rest is in both code pages.
    const QString stored = QString("a?") + mixed.mid(2);
    FxSystemClipboard systemClipboard;
    struct Entry {
        const char* how;
        std::function<void()> enter;
        QString entered;
    };
    const Entry entries[] = {
        {"typed",
         [&] {
             for (const QChar ch : mixed) {
                 // The key code says nothing, so only the text carried by the event can decide
                 // what is entered.
                 QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                 QApplication::sendEvent(&edit(), &press);
             }
         },
         stored},
        {"composed and committed",
         [&] {
             QTextCharFormat underline;
             underline.setFontUnderline(true);
             QInputMethodEvent compose(mixed, {{QInputMethodEvent::TextFormat, 0, int(mixed.size()),
                                                QVariant::fromValue(QTextFormat(underline))}});
             QApplication::sendEvent(&edit(), &compose);
             EXPECT_EQ(edit().textCursor().block().layout()->preeditAreaText(), stored)
                 << "the composition shows what its commit stores";
             QInputMethodEvent commit;
             commit.setCommitString(mixed);
             QApplication::sendEvent(&edit(), &commit);
         },
         stored},
        {"pasted",
         [&] {
             // The paste has to come from the real clipboard. The pointer is set back afterwards
             // because systemClipboard is local to this test, while the engine lives on until
             // TearDown.
             engine->m_clipboard = &systemClipboard;
             QGuiApplication::clipboard()->setText(mixed);
             key(Qt::Key_V, Qt::ControlModifier);
             engine->m_clipboard = &clipboard;
         },
         stored},
        {"dropped", // the control takes no drops
         [&] {
             QMimeData data;
             data.setText(mixed);
             const QPoint at = edit().cursorRect().center();
             // A drop is preceded by an enter event, and for a scrolling editor both go to the
             // viewport. Neither may change the text, so the expected entry is empty.
             QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(edit().viewport(), &enter);
             QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(edit().viewport(), &drop);
         },
         ""},
    };
    showAndPaint();
    for (const int codePage : {932, 936}) {
        platform::setAnsiCodePage(codePage);
        for (const Entry& entry : entries) {
            SCOPED_TRACE(std::string(entry.how) + " in code page " + std::to_string(codePage));
            load("xy");
            edit().setFocus();
            edit().SetSel(1, 1);
            entry.enter();
            settle();
            const QString shown = edit().toPlainText();
            EXPECT_EQ(shown, "x" + entry.entered + "y");
            // The stored bytes are converted back and compared with the screen, so a character
            // shown but lost on saving would be found here.
            EXPECT_EQ(QString::fromStdString(platform::toUtf8(text())), shown) << "what a save writes";
            // The ways of entry may differ in how many steps they take, so the loop undoes until
            // none is left and only the end state counts.
            while (engine->i_CanUndo())
                engine->i_Undo();
            EXPECT_EQ(text(), "xy");
        }
    }
}

// The toolkit draws a composition with formats of its own on the caret's line; the line's
// colours stay drawn around it and come back whole when it is given up.
TEST_F(EngineWindowTest, ACompositionKeepsItsLinesColours) {
    load("Print \"ab\" 'rem");
    showAndPaint();
    edit().setFocus();
    // Just before the opening quote. The one composed character takes column 6 as drawn, which
    // moves the string to columns 7 to 10 and the remark to 12.
    edit().SetSel(6, 6);
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    QInputMethodEvent compose(
        QString::fromUtf8("\xe3\x81\xab"), // に, composing before the string
        {{QInputMethodEvent::TextFormat, 0, 1, QVariant::fromValue(QTextFormat(underline))}});
    QApplication::sendEvent(&edit(), &compose);
    settle();
    const QTextLayout* layout = edit().document()->firstBlock().layout();
    ASSERT_EQ(layout->preeditAreaText(), QString::fromUtf8("\xe3\x81\xab"));
    EXPECT_EQ(layout->lineCount(), 1) << "a line without a layout is drawn blank";
    auto drawnAt = [&](int column) { // in the line as drawn, the composition inside it
        QColor colour;
        bool underlined = false;
        // Several ranges can cover one column. The last one that has a foreground gives the
        // colour, while an underline in any of them counts.
        for (const QTextLayout::FormatRange& r : layout->formats())
            if (column >= r.start && column < r.start + r.length) {
                if (r.format.hasProperty(QTextFormat::ForegroundBrush))
                    colour = r.format.foreground().color();
                underlined = underlined || r.format.fontUnderline();
            }
        return std::make_pair(colour, underlined);
    };
    EXPECT_EQ(drawnAt(0), std::make_pair(QColor(0, 0, 200), false)); // Print
    EXPECT_TRUE(drawnAt(6).second) << "the composition keeps the toolkit's underline";
    EXPECT_EQ(drawnAt(8).first, QColor(200, 50, 0)) << "the string moved past the composition";
    EXPECT_EQ(drawnAt(12).first, QColor(0, 200, 0));

    // An event with neither composing nor committed text ends the composition and puts nothing in.
    // The columns then fall back by one, so the string is at 7 and the remark at 11 again.
    QInputMethodEvent giveUp;
    QApplication::sendEvent(&edit(), &giveUp);
    settle();
    EXPECT_EQ(layout->lineCount(), 1);
    EXPECT_EQ(text(), "Print \"ab\" 'rem");
    EXPECT_EQ(colourAt(0), QColor(0, 0, 200));
    EXPECT_EQ(colourAt(7), QColor(200, 50, 0));
    EXPECT_EQ(colourAt(11), QColor(0, 200, 0));
}

TEST_F(EngineWindowTest, BlockIndentEscapeAndContextMenu) {
    load("a\r\nb\r\nc\r\nd\r\ne");
    edit().setFocus();
    // From the middle of line 2 to the first character of line 5: lines 2 to 4.
    edit().SetSel(edit().LineIndex(1) + 1, edit().LineIndex(4));
    key(Qt::Key_Tab);
    EXPECT_EQ(text(), "a\r\n\tb\r\n\tc\r\n\td\r\ne");
    edit().SetSel(0, edit().LineIndex(3));
    key(Qt::Key_Backtab, Qt::ShiftModifier); // line 1 has no tab and stays
    EXPECT_EQ(text(), "a\r\nb\r\nc\r\n\td\r\ne");
    engine->i_Undo();
    engine->i_Undo();
    EXPECT_EQ(text(), "a\r\nb\r\nc\r\nd\r\ne");
    edit().SetSel(2, 5);
    key(Qt::Key_Escape);
    int s = 0, e = 0;
    // Escape drops the selection and leaves the caret at its end.
    edit().GetSel(s, e);
    EXPECT_EQ(s, 5);
    EXPECT_EQ(e, 5);

    // The caller owns the menu that is built, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(edit().BuildContextMenu());
    QStringList captions;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            captions << a->text() + (a->isEnabled() ? "" : " (grey)");
    // The grey entries follow the state reached above: both steps are undone, so there is only
    // something to redo, and nothing is selected that could be cut, copied or deleted.
    EXPECT_EQ(captions.join(", ").toStdString(),
              "Undo\tCtrl+Z (grey), Redo\tCtrl+Y, Cut\tCtrl+X (grey), Copy\tCtrl+C (grey), Paste\tCtrl+V, "
              "Delete\tDelete (grey), Select All\tCtrl+A, Find\tCtrl+F, Replace\tCtrl+H, Preference\tCtrl+P, "
              "Go to line\tCtrl+L");
    // After the menu's Undo, typing a letter types it (Ctrl is not left held).
    edit().OnCommand(ID_EDIT_REDO);
    edit().OnCommand(ID_EDIT_UNDO);
    edit().SetSel(0, 0);
    QTest::keyClicks(&edit(), "z");
    EXPECT_EQ(text().substr(0, 2), "za");
}

TEST_F(EngineWindowTest, FindAndReplaceOverDoubleByteText) {
    load(kNihon + "a " + kNihon + "A\r\nx " + kNihon + "a");
    // Down from the middle with the only hits above: the search wraps to the top.
    engine->i_GotoStr((kNihon + "a").c_str(), 0);
    int s = 0, e = 0;
    edit().GetSel(s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 3);
    edit().SetSel(edit().LineIndex(1), edit().LineIndex(1));
    engine->i_Find();
    CQntFindReplaceDialog* find = engine->m_openFindDialog;
    ASSERT_NE(find, nullptr);
    engine->i_Replace(); // one dialog at a time
    EXPECT_EQ(engine->m_openFindDialog, find);
    find->m_findEdit->setText(FxToQString(kNihon + "A"));
    find->m_matchCase->setChecked(true);
    find->OnFindNext();
    edit().GetSel(s, e);
    EXPECT_EQ(s, 4); // wrapped to the only match-case hit
    // Upward: the last hit before the selection.
    find->m_matchCase->setChecked(false);
    find->m_up->setChecked(true);
    // The caret is at 10, right where the last hit begins. That hit lies after the caret, so the
    // search upward must pass it over and find the one at 4.
    edit().SetSel(edit().LineIndex(1) + 2, edit().LineIndex(1) + 2);
    find->OnFindNext();
    edit().GetSel(s, e);
    EXPECT_EQ(s, 4);
    kq::testing::saveScreen(*find, "richengine_find_dialog");
    find->close();
    // The engine's pointer is checked only after events have run, so that the closing can be
    // completed.
    settle();
    EXPECT_EQ(engine->m_openFindDialog, nullptr);
    engine->i_GotoStr("zzz", 0);
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.back(), "Search result|Finished searching 'zzz'.");

    // Replace: a selection that differs only in letter case is replaced unless match case is on.
    engine->i_Replace();
    CQntFindReplaceDialog* replace = engine->m_openFindDialog;
    ASSERT_NE(replace, nullptr);
    replace->m_findEdit->setText(FxToQString(kNihon + "a"));
    replace->m_replaceEdit->setText(FxToQString(kKana));
    edit().SetSel(4, 7);
    replace->m_matchCase->setChecked(true);
    replace->OnReplace();
    // With match case on, the selected capital A is not a hit and the text stays. The selection
    // stays too, since the next call replaces this same place.
    EXPECT_EQ(text(), kNihon + "a " + kNihon + "A\r\nx " + kNihon + "a");
    replace->m_matchCase->setChecked(false);
    host.messages.clear();
    replace->OnReplace();
    settle();
    EXPECT_EQ(text(), kNihon + "a " + kKana + "\r\nx " + kNihon + "a");
    EXPECT_EQ(host.count(edt::WM_EDT_CHANGETEXT), 1);
    kq::testing::saveScreen(*replace, "richengine_replace_dialog");
    replace->OnReplaceAll();
    EXPECT_EQ(text(), kKana + " " + kKana + "\r\nx " + kKana);
    // Replacing all closes the dialog by itself, so the pointer held here must not be used any
    // more.
    EXPECT_EQ(engine->m_openFindDialog, nullptr);
    // Both replacements of the last call go back in one step, while the single one made before it
    // stays.
    engine->i_Undo();
    EXPECT_EQ(text(), kNihon + "a " + kKana + "\r\nx " + kNihon + "a");
}

TEST_F(EngineWindowTest, ReplaceDialogKeepsItsDirectionHiddenAndOwnsIt) {
    auto* replace = new CQntFindReplaceDialog(engine.get(), true, "a", 1);
    // A QPointer turns null when its object is destroyed. That makes it possible to ask after the
    // delete whether the hidden buttons went too.
    const QPointer<QRadioButton> up = replace->m_up, down = replace->m_down;
    replace->show();
    EXPECT_FALSE(up->isVisible());
    EXPECT_FALSE(down->isVisible());
    EXPECT_TRUE(replace->SearchDown());
    delete replace;
    EXPECT_TRUE(up.isNull()) << "the buttons go with the dialog";
    EXPECT_TRUE(down.isNull());
}

TEST_F(EngineWindowTest, ReplaceAllGrowingTextUndoesInOneStep) {
    load("aaa");
    engine->i_Replace();
    CQntFindReplaceDialog* replace = engine->m_openFindDialog;
    replace->m_findEdit->setText("a");
    replace->m_replaceEdit->setText("ab");
    replace->OnReplaceAll();
    // The new text contains the text searched for, so the search must go on behind each
    // replacement. Otherwise it would find the same a again without end.
    EXPECT_EQ(text(), "ababab");
    engine->i_Undo();
    EXPECT_EQ(text(), "aaa");
}

TEST_F(EngineWindowTest, F3RepeatsTheLastSearch) {
    load("ab ab ab");
    edit().setFocus();
    key(Qt::Key_F3); // nothing to repeat, and F3 is off
    engine->m_env.SetInt(kEnvF3Find, 1);
    engine->i_Find();
    CQntFindReplaceDialog* find = engine->m_openFindDialog;
    find->m_findEdit->setText("ab");
    // Selects the hit at 0 to 2. F3 then goes on from there to 3, and with Shift it goes back up
    // to 0.
    find->OnFindNext();
    settle();
    EXPECT_EQ(engine->m_openFindDialog, nullptr); // closed after its first Find Next
    key(Qt::Key_F3);
    int s = 0, e = 0;
    edit().GetSel(s, e);
    EXPECT_EQ(s, 3);
    key(Qt::Key_F3, Qt::ShiftModifier);
    edit().GetSel(s, e);
    EXPECT_EQ(s, 0);
}

TEST_F(EngineWindowTest, GotoLineDialogReadsLeadingDigits) {
    std::string lines;
    for (int i = 0; i < 20; ++i)
        lines += "line\r\n";
    load(lines);
    for (auto [entry, expected] : {std::pair{"12abc", 11}, std::pair{"abc", 0}}) {
        edit().SetSel(0, 0);
        // The dialog blocks i_GotoLineAsk until it is closed. The timer is therefore set
        // beforehand and fires inside the dialog's own event loop. The entry is copied by name
        // because C++17 does not let a lambda capture a structured binding directly.
        QTimer::singleShot(0, [this, entry = entry] {
            CQntGotoLineDialog* d = engine->m_openGotoDialog;
            ASSERT_NE(d, nullptr);
            d->m_edit->setText(entry);
            kq::testing::saveScreen(*d, "richengine_goto_dialog");
            d->accept();
        });
        engine->i_GotoLineAsk();
        EXPECT_EQ(engine->i_GetCurrentLine(), expected) << entry;
    }
}

TEST_F(EngineWindowTest, LongLoadShowsProgressAndEnds) {
    // 50000 units: no dialog; 50001: the dialog, the window disabled until the end.
    std::string text(49998, 'a');
    text += kNihon;
    ASSERT_EQ(FxRichTextLength(text), 50000);
    // The engine gets a parent so that there is a surrounding window to be disabled during the
    // load.
    QWidget top;
    engine->setParent(&top);
    top.show();
    engine->i_MakeText(text.c_str());
    EXPECT_EQ(engine->GetProgressDialog(), nullptr);
    waitLoaded();
    text += "b";
    engine->i_MakeText(text.c_str());
    ASSERT_NE(engine->GetProgressDialog(), nullptr);
    EXPECT_FALSE(top.isEnabled());
    EXPECT_TRUE(engine->GetProgressDialog()->m_stop->isEnabled());
    EXPECT_EQ(engine->GetProgressDialog()->m_text->text(), "Loading..");
    kq::testing::saveScreen(*engine->GetProgressDialog(), "richengine_progress_dialog");
    waitLoaded();
    EXPECT_TRUE(top.isEnabled());
    EXPECT_EQ(engine->GetProgressDialog(), nullptr);
    EXPECT_EQ(FxRichEditGetTextLength(edit()), 50001);
    // Must happen before top goes out of scope. A parent deletes its children, and the engine
    // already belongs to the fixture's unique_ptr.
    engine->setParent(nullptr);
}

TEST_F(EngineWindowTest, StoppingALongLoadEmptiesTheText) {
    std::string text;
    // Each line counts 17 with its break, about 102000 in all, which is well over the limit for
    // the progress dialog.
    for (int i = 0; i < 6000; ++i)
        text += "Print " + kNihon + " 'remark\r\n";
    engine->i_MakeText(text.c_str());
    ASSERT_NE(engine->GetProgressDialog(), nullptr);
    QProgressBar* bar = engine->GetProgressDialog()->m_progress;
    // 6000 breaks make 6001 lines, the empty one at the end included.
    EXPECT_EQ(bar->maximum(), 6001);
    engine->GetProgressDialog()->OnStop();
    waitLoaded();
    EXPECT_EQ(FxRichEditGetTextLength(edit()), 0);
    EXPECT_FALSE(engine->i_CanUndo());
}

TEST_F(EngineWindowTest, ALoadReplacedBeforeItsEndReleasesWhatItHeld) {
    // Two loads before the event loop runs: the first one's end is never handled.
    showAndPaint();
    ASSERT_EQ(engine->i_MakeText("Print 1"), 1);
    ASSERT_EQ(engine->i_MakeText("Print 2"), 1);
    waitLoaded();
    settle();
    EXPECT_EQ(text(), "Print 2");
    // A load holds back the drawing of the viewport until its end. When that end never comes,
    // whatever replaces the load has to switch the drawing on again.
    EXPECT_TRUE(edit().viewport()->updatesEnabled()) << "the editor draws again";
    // Clearing replaces a load as well: the cleared text stays empty.
    ASSERT_EQ(engine->i_MakeText("Print 4"), 1);
    engine->i_ClearText();
    waitLoaded();
    settle();
    EXPECT_EQ(text(), "");
    EXPECT_TRUE(edit().viewport()->updatesEnabled());
    // A long load replaced by a plain one gives the window back and closes its progress.
    std::string longText;
    for (int i = 0; i < 6000; ++i)
        longText += "Print " + kNihon + " 'remark\r\n";
    QWidget top;
    engine->setParent(&top);
    top.show();
    engine->i_MakeText(longText.c_str());
    ASSERT_FALSE(top.isEnabled());
    // The next load runs without colouring and never reaches the end of the long one. It must
    // itself enable the window and remove the dialog.
    engine->i_EnableColoring(0);
    ASSERT_EQ(engine->i_MakeText("Print 3"), 1);
    settle();
    EXPECT_EQ(text(), "Print 3");
    EXPECT_TRUE(top.isEnabled());
    EXPECT_EQ(engine->GetProgressDialog(), nullptr);
    EXPECT_TRUE(edit().viewport()->updatesEnabled());
    engine->setParent(nullptr);
}

TEST_F(EngineWindowTest, PreferenceSheetAppliesOnOkOnly) {
    load("Dim a As String");
    engine->m_env.SetString(kEnvFontFace, "WenQuanYi Micro Hei Mono");
    // As with the line dialog, the sheet blocks i_Preference, so its handling is queued first and
    // runs while the sheet is open.
    QTimer::singleShot(0, [this] {
        CQntShtPreference* sheet = engine->m_openPreferenceSheet;
        ASSERT_NE(sheet, nullptr);
        CDlgPpAppearance* page = sheet->m_appearance;
        page->EnvToDlgppAppearance();
        kq::testing::saveScreen(*sheet, "richengine_preference_appearance");
        // The face's name is shown from its start, also when the box is narrower than the name.
        EXPECT_EQ(page->m_fontNames->lineEdit()->cursorPosition(), 0);
        page->m_sizes->setEditText("abc");
        // The page edits m_workEnv, a working copy, and m_env stays in force until OK. Text that
        // is not a number leaves the size at 9.
        EXPECT_EQ(engine->m_workEnv.GetInt(kEnvFontPixel, 0), 9);
        page->m_sizes->setEditText("14");
        page->OnColorChosen(0xE0E0FF);
        sheet->m_tabs->setCurrentIndex(1);
        sheet->m_phrase->m_tabSize->setText("8");
        kq::testing::saveScreen(*sheet, "richengine_preference_phrase");
        sheet->reject();
    });
    engine->i_Preference();
    // The sheet was left with 14 and 8 entered, so unchanged values prove that the rejected copy
    // was dropped.
    EXPECT_EQ(engine->m_env.GetInt(kEnvFontPixel, 0), 9);
    EXPECT_EQ(engine->m_env.GetInt(kEnvTabSize, 0), 4);
    QTimer::singleShot(0, [this] {
        CQntShtPreference* sheet = engine->m_openPreferenceSheet;
        ASSERT_NE(sheet, nullptr);
        sheet->m_phrase->m_tabSize->setText("8");
        sheet->m_phrase->m_autoIndent->click();
        sheet->m_appearance->OnColorChosen(0xE0E0FF);
        sheet->accept();
    });
    engine->i_Preference();
    EXPECT_EQ(engine->m_env.GetInt(kEnvTabSize, 0), 8);
    // The click turned indentation off. The fallback given is 1, so a setting that was never
    // stored would fail the check.
    EXPECT_EQ(engine->m_env.GetInt(kEnvAutoIndent, 1), 0);
    // The page takes a colour as blue, green, red from the high byte down: 0xE0E0FF is red FF,
    // green E0 and blue E0.
    EXPECT_EQ(edit().palette().color(QPalette::Base), QColor(0xFF, 0xE0, 0xE0));
    EXPECT_NEAR(edit().tabStopDistance(), 8 * engine->m_env.m_charWidth, 0.01);
    EXPECT_EQ(engine->i_SavePreference(), 1);
    // Changes the value in memory only. Reading back 8 then shows that it came from the saved
    // preferences.
    engine->m_env.SetInt(kEnvTabSize, 2);
    EXPECT_EQ(engine->i_LoadPreference(), 1);
    EXPECT_EQ(engine->m_env.GetInt(kEnvTabSize, 0), 8);
    // No file can be created under /proc, so the save must report 0.
    engine->i_SetPreferencePath("/proc/no/such/file");
    EXPECT_EQ(engine->i_SavePreference(), 0);
}

// Reads the page count out of the raw file. The two entries may stand in either order, so the
// pattern has a branch and a group for each; [^>] keeps a match from running past the end of the
// dictionary. Returns -1 when nothing matches.
int pdfPages(const std::string& path) {
    const std::string pdf = kq::testing::readFile(path);
    const std::regex count("/Type\\s*/Pages[^>]*?/Count\\s+(\\d+)|/Count\\s+(\\d+)[^>]*?/Type\\s*/Pages");
    std::smatch m;
    if (!std::regex_search(pdf, m, count))
        return -1;
    return std::stoi(m[1].matched ? m[1].str() : m[2].str());
}

TEST_F(EngineWindowTest, PrintsToPdfWithPages) {
    kq::testing::TempDir dir;
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "\tPrint \"" + kNihon + "\" ' " + kKana + std::to_string(i) + "\r\n";
    load(text);
    const std::string path = (dir.path() / "out.pdf").string();
    // Plays the user who chooses a PDF file and confirms. Returning false, as further down, plays
    // the one who cancels.
    prompts.printDialog = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        return true;
    };
    engine->i_PrintText();
    EXPECT_GT(prompts.dialogPages, 1);
    // The number of pages announced to the print dialog must be the number really written.
    EXPECT_EQ(pdfPages(path), prompts.dialogPages);
    // An empty text prints one page.
    engine->i_ClearText();
    engine->i_PrintText();
    EXPECT_EQ(pdfPages(path), 1);
    // Cancelled: nothing printed.
    std::filesystem::remove(path);
    prompts.printDialog = [](QPrinter&) { return false; };
    engine->i_PrintText();
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The font list holds the monospaced families, also those whose font data does not say so.
TEST(RichPreference, TheFontListHoldsTheMonospacedFamilies) {
    const std::vector<std::string>& fonts = EnumDisplayFonts();
    int checked = 0;
    for (const auto& [face, fixed] : {std::pair{"Noto Sans Mono", true}, std::pair{"DejaVu Sans Mono", true},
                                      std::pair{"Nimbus Mono PS", true}, std::pair{"DejaVu Sans", false}}) {
        // Which fonts are present depends on the machine, so missing ones are passed over and only
        // the rest are counted.
        if (!QFontDatabase::families().contains(QString::fromLatin1(face)))
            continue;
        ++checked;
        // Works both ways: a monospaced face must be in the list, and DejaVu Sans, which is
        // proportional, must not be.
        EXPECT_EQ(std::find(fonts.begin(), fonts.end(), face) != fonts.end(), fixed) << face;
    }
    // Without this the test would pass on a machine with none of these fonts, having checked
    // nothing.
    EXPECT_GT(checked, 0) << "none of the fonts of the table is installed";
}

} // namespace
} // namespace kq::qnt
