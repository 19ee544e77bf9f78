// The rich edit with a real input method (ibus with its Hangul engine on a private X server), as
// a Chinese code page user types: the line being composed, and the line after the composition is
// committed, given up by Esc or left by a click, stay drawn on the screen, text and composition.
#include "editor/richengine/CQntMainWnd.h"
#include "editor/richengine/RichEditUtil.h"
#include "platform/CodePage.h"
#include "testing/TempDir.h"
#include "testing/qt/ChildProcess.h"
#include "testing/qt/ScreenShot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kq::qnt {
namespace {


constexpr int kWaitMs = 60000;
// The screen follows the text within a few frames; a line still blank after this stays blank.
constexpr int kDrawnMs = 5000;

void keys(std::initializer_list<std::string> names) {
    ASSERT_EQ(kq::testing::sendKeys(names), 0) << "xdotool key failed";
}

// A word of the line as the screen shows it: units [start, end) of the line's layout, the
// composition included.
struct ShownWord {
    int start;
    int end;
    QString text;
};

class RichEditIbusTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setAnsiCodePage(936);
        engine = std::make_unique<CQntMainWnd>();
        engine->i_SetKeywordList("Print,Dim,As,Integer");
        engine->resize(600, 300);
        engine->show();
        engine->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(engine.get(), kWaitMs));
        edit().setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit().hasFocus(); }, kWaitMs));
        ASSERT_NO_FATAL_FAILURE(enterHangulMode());
    }
    void TearDown() override {
        engine.reset();
        platform::setAnsiCodePage(0);
    }

    CQntRichEditCtrl& edit() { return *engine->m_richEdit; }
    // The engine starts in Latin mode, keeps its mode from window to window, and Esc may take it
    // back to Latin; Shift+Space switches between the two. Until the toolkit has joined the input
    // method, keys come as they are: "g" is typed, and it is tried again. Leaves the text empty.
    void enterHangulMode() {
        load("");
        for (int attempt = 0; attempt < 6 && !composing(); ++attempt) {
            if (attempt > 0)
                keys({"shift+space"});
            const int before = edit().document()->characterCount();
            keys({"g"});
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return composing() || edit().document()->characterCount() > before; }, kWaitMs));
        }
        ASSERT_TRUE(composing()) << "the engine did not compose";
        keys({"BackSpace"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !composing(); }, kWaitMs));
        load("");
    }
    void load(const std::string& text) {
        ASSERT_EQ(engine->i_MakeText(text.c_str()), 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !engine->IsLoading(); }, kWaitMs));
    }
    QTextBlock line(int n) { return edit().document()->findBlockByNumber(n); }
    bool composing() { return !edit().textCursor().block().layout()->preeditAreaText().isEmpty(); }

    // The words of the line as drawn: its text with the composition where it shows, which is a
    // word of its own.
    std::vector<ShownWord> shownWords(const QTextBlock& block) {
        QString shown = block.text();
        const QTextLayout* layout = block.layout();
        const int preeditAt = layout->preeditAreaText().isEmpty() ? -1 : layout->preeditAreaPosition();
        const int preeditEnd = preeditAt + static_cast<int>(layout->preeditAreaText().size());
        if (preeditAt >= 0)
            shown.insert(preeditAt, layout->preeditAreaText());
        std::vector<ShownWord> words;
        for (int i = 0; i < shown.size();) {
            if (shown.at(i).isSpace()) {
                ++i;
                continue;
            }
            int end = i + 1;
            while (end < shown.size() && !shown.at(end).isSpace() && end != preeditAt && end != preeditEnd)
                ++end;
            words.push_back({i, end, shown.mid(i, end - i)});
            i = end;
        }
        return words;
    }

    // The viewport as the X server shows it now.
    QImage onScreen() {
        const QPoint at = edit().viewport()->mapTo(engine.get(), QPoint(0, 0));
        return engine->screen()
            ->grabWindow(engine->winId(), at.x(), at.y(), edit().viewport()->width(),
                         edit().viewport()->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // What is wrong with the line on the screen; empty when it shows all its words as the control
    // would draw them now. The screen must match a fresh drawing of the control (nothing left over
    // from before), and that drawing must show ink over every word of the line, the composition
    // included (a line the control cannot draw is blank in both).
    QString lineFault(const QTextBlock& block) {
        const QImage screen = onScreen();
        const QImage fresh = edit().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QTextCursor start(edit().document());
        start.setPosition(block.position());
        const QRect caret = edit().cursorRect(start);
        const QRect band = QRect(0, caret.top(), fresh.width(), caret.height()).intersected(fresh.rect());
        if (band.height() < 4)
            return "the line has no height on the screen";
        if (screen.size() != fresh.size())
            return "the screen and the control differ in size";
        // The caret blinks on its own: a column or two of it may differ.
        int differing = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = 0; x < fresh.width(); ++x) {
                const QColor a = screen.pixelColor(x, y), b = fresh.pixelColor(x, y);
                if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                        std::abs(a.blue() - b.blue()) >
                    120)
                    ++differing;
            }
        if (differing > 3 * band.height())
            return QString("the screen shows something else than the line (%1 pixels differ)").arg(differing);
        const QTextLayout* layout = block.layout();
        if (layout->lineCount() == 0)
            return "the line is not laid out";
        const QTextLine shownLine = layout->lineAt(0);
        QStringList blank;
        for (const ShownWord& word : shownWords(block)) {
            const int x0 =
                caret.left() + static_cast<int>(shownLine.cursorToX(word.start) - shownLine.cursorToX(0));
            const int x1 =
                caret.left() + static_cast<int>(shownLine.cursorToX(word.end) - shownLine.cursorToX(0));
            int ink = 0;
            for (int y = band.top(); y <= band.bottom(); ++y)
                for (int x = std::max(0, x0); x < std::min(fresh.width(), x1); ++x)
                    if (qGray(fresh.pixel(x, y)) < 160)
                        ++ink;
            if (ink < 3)
                blank << word.text;
        }
        if (!blank.isEmpty())
            return "blank: " + blank.join(QLatin1Char('|'));
        return {};
    }

    // Waits until the line shows every word on the screen, and says what is wrong when it does not.
    ::testing::AssertionResult lineDrawn(int n) {
        QString fault;
        const bool drawn = QTest::qWaitFor(
            [&] {
                fault = lineFault(line(n));
                return fault.isEmpty();
            },
            kDrawnMs);
        if (drawn)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "line " << n << ": " << fault.toStdString();
    }

    // Composes 하 (g k) at the caret and waits until the line holds it.
    void composeHa() {
        keys({"g", "k"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return composing(); }, kWaitMs)) << "nothing was composed";
    }

    // A plain digit goes through the input method after everything sent before it, so once it
    // shows, nothing of a syllable committed before it can still be on its way.
    void typeMarkerAndWait() {
        const auto markers = [&] { return edit().toPlainText().count(QLatin1Char('1')); };
        const auto before = markers();
        keys({"1"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return markers() > before; }, kWaitMs));
    }
    // A click at the text position; never so soon after the last one that the two make a double
    // click.
    void clickAt(int pos) {
        if (lastClick.isValid())
            QTest::qWait(std::max<qint64>(0, QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100 -
                                                 lastClick.elapsed()));
        lastClick.start();
        QTextCursor target(edit().document());
        target.setPosition(pos);
        const QPoint click = edit().viewport()->mapToGlobal(edit().cursorRect(target).center());
        ASSERT_EQ(kq::testing::clickOnScreen(click.x(), click.y()), 0);
    }

    QElapsedTimer lastClick;
    kq::testing::ScopedXdgHome xdg;
    std::unique_ptr<CQntMainWnd> engine;
};

TEST_F(RichEditIbusTest, TheComposedLineStaysDrawn) {
    const std::string text = "Print \"abc\" 'remark\r\nDim x As Integer";
    load(text);
    edit().SetSel(6, 6); // before the string
    ASSERT_TRUE(lineDrawn(0));

    ASSERT_NO_FATAL_FAILURE(composeHa());
    EXPECT_TRUE(lineDrawn(0)) << "while composing";
    EXPECT_TRUE(lineDrawn(1));
    kq::testing::saveScreen(onScreen(), "richengine_composing");

    // Esc ends the composition (the engine keeps or drops the syllable: either way the line
    // shows what it holds).
    keys({"Escape"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !composing(); }, kWaitMs));
    EXPECT_TRUE(lineDrawn(0)) << "after Esc";
    keys({"End"});
    EXPECT_TRUE(lineDrawn(0)) << "after End";

    // A key that is no syllable commits the one composed, then goes in itself.
    ASSERT_NO_FATAL_FAILURE(enterHangulMode());
    load(text);
    edit().SetSel(edit().LineLength(0), edit().LineLength(0));
    const int before = edit().document()->characterCount();
    ASSERT_NO_FATAL_FAILURE(composeHa());
    keys({"1"});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !composing() && edit().document()->characterCount() >= before + 2; }, kWaitMs));
    EXPECT_TRUE(lineDrawn(0)) << "after the commit";
    // 하 as code page 936 stores it, the '?' it has for Hangul.
    EXPECT_TRUE(line(0).text().endsWith("?1")) << line(0).text().toStdString();

    // Composing again, then a click on the other line: the composition ends where it was.
    ASSERT_NO_FATAL_FAILURE(composeHa());
    ASSERT_NO_FATAL_FAILURE(clickAt(line(1).position() + 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !composing() && edit().LineFromChar(-1) == 1; }, kWaitMs));
    EXPECT_TRUE(lineDrawn(0)) << "after a click elsewhere";
    EXPECT_TRUE(lineDrawn(1));
}

// A click while a syllable is composed: the toolkit commits it where it was composed and resets the
// input method, which the Hangul engine answers by committing it once more, at the click. The
// syllable stands once, where it was composed; in a code page without Hangul it is stored as the
// one '?' the code page gives it, and no second one comes at the click.
TEST_F(RichEditIbusTest, AClickWhileComposingLeavesTheSyllableOnce) {
    const struct {
        int codePage;
        std::string syllable; // 하 as the code page stores it
    } cases[] = {{936, "?"}, {949, "\xC7\xCF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("code page " + std::to_string(c.codePage));
        platform::setAnsiCodePage(c.codePage);
        load("abc\r\ndef");
        edit().SetSel(1, 1);
        ASSERT_NO_FATAL_FAILURE(composeHa());
        ASSERT_NO_FATAL_FAILURE(clickAt(line(1).position() + 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !composing() && edit().LineFromChar(-1) == 1; }, kWaitMs));
        ASSERT_NO_FATAL_FAILURE(typeMarkerAndWait());
        EXPECT_EQ(FxRichEditGetWindowText(edit()), "a" + c.syllable + "bc\r\nde1f");
    }
}

} // namespace
} // namespace kq::qnt
