// Korean typed through a real input method (ibus with its Hangul engine on a private X server):
// a syllable finished by a key, over a selection, on an empty line and by a click lands where it
// was composed, and nothing after it is overwritten.
#include "editor/engine/tests/ViewTestSupport.h"
#include "testing/qt/ChildProcess.h"

#include <QLineEdit>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>

namespace kq::edt::test {
namespace {


// "한" in code page 949; typed as g k s on the two-set Korean keyboard.
const std::string kHan = "\xC7\xD1";
constexpr int kWaitMs = 60000;

void keys(std::initializer_list<std::string> names) {
    ASSERT_EQ(testing::sendKeys(names), 0) << "xdotool key failed";
}

void clickAt(CEdtEView& view, const CEdtNPosition& at) {
    const QPoint local = view.GetSNVRealZSWTLPoint(at) + QPoint(1, view.Options().m_lineHeight / 2);
    const QPoint global = view.viewport()->mapToGlobal(local);
    ASSERT_EQ(testing::clickOnScreen(global.x(), global.y()), 0);
}

// The engine window shown and active, the view with the keyboard, the engine in Hangul mode.
class ViewIbus : public ::testing::Test {
protected:
    void SetUp() override {
        e.window.show();
        e.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window, kWaitMs));
        e.view().setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return e.view().hasFocus(); }, kWaitMs));
        // The engine starts in Latin mode and keeps its mode from window to window; Shift+Space
        // switches between the two. Until the toolkit has joined the input method, keys come as
        // they are: "g" is typed, and it is tried again.
        e.window.k_MakeText("");
        for (int attempt = 0; attempt < 6 && !e.view().m_composing; ++attempt) {
            if (attempt > 0)
                keys({"shift+space"});
            const std::size_t before = e.text().size();
            keys({"g"});
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return e.view().m_composing != 0 || (e.text().size() > before && e.text().back() == 'g');
                },
                kWaitMs));
        }
        ASSERT_TRUE(e.view().m_composing) << "the engine did not compose: " << e.text();
        keys({"BackSpace"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.view().m_composing; }, kWaitMs));
        e.window.k_MakeText("");
    }

    // Composes 한 at the caret and waits until the view shows it.
    void composeHan() {
        keys({"g", "k", "s"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return e.view().m_composition == kHan; }, kWaitMs))
            << "composition never became the syllable";
    }

    // A plain digit goes through the input method after everything sent before it, so once it
    // shows, nothing of the syllable or of the key that finished it can still be on its way. (The
    // text growing is no sign: a finishing space or period may land after the syllable.)
    void typeMarkerAndWait() {
        const auto markers = [&] {
            const std::string text = e.text();
            return std::count(text.begin(), text.end(), '1');
        };
        const auto before = markers();
        keys({"1"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return markers() > before; }, kWaitMs));
    }

    Engine e;
};

TEST_F(ViewIbus, AFinishedSyllableOverwritesNothing) {
    struct Case {
        const char* finish;
        const char* text;
        int anchor; // -1: no selection
        int caret;
        std::string expected; // after the finishing key and a typed "1"
    };
    const Case cases[] = {
        {"ctrl+s", "abc", -1, 2, "ab" + kHan + "1c"},
        {"space", "abc", -1, 2, "ab" + kHan + " 1c"},
        {"period", "abc", -1, 2, "ab" + kHan + ".1c"},
        {"Right", "abc", -1, 2, "ab" + kHan + "c1"},
        {"ctrl+s", "foo bar baz", 4, 7, "foo " + kHan + "1 baz"},
        {"ctrl+s", "", -1, 0, kHan + "1"},
        {"ctrl+s", "abc", -1, 3, "abc" + kHan + "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.finish) + " on \"" + c.text + "\" at " + std::to_string(c.caret));
        e.window.k_MakeText(c.text);
        e.caret(0, c.caret);
        if (c.anchor >= 0)
            e.view().m_anchor.SetNPosition(0, c.anchor);
        composeHan();
        keys({c.finish});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.view().m_composing; }, kWaitMs));
        typeMarkerAndWait();
        EXPECT_EQ(e.text(), c.expected);
        EXPECT_EQ(e.view().GetLineCount(), 1);
    }
}

TEST_F(ViewIbus, AClickFinishesTheSyllableWhereItIsAndMovesTheCaret) {
    e.window.k_MakeText("abcdef");
    e.caret(0, 1);
    composeHan();
    // Between "d" and "e" once the syllable stands before "b".
    clickAt(e.view(), CEdtNPosition(0, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e.view().m_composing; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.view().m_caret == CEdtNPosition(0, 5); }, kWaitMs))
        << "caret at " << e.view().m_caret.m_char;
    typeMarkerAndWait();
    EXPECT_EQ(e.text(), "a" + kHan + "bcd1ef");
}

TEST_F(ViewIbus, LeavingTheEditorFinishesTheSyllableInIt) {
    e.window.k_MakeText("abc");
    e.caret(0, 1);
    composeHan();
    QLineEdit other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, kWaitMs));
    other.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e.view().m_composing; }, kWaitMs));
    // Back in the editor, typing goes on after the syllable.
    e.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e.window, kWaitMs));
    e.view().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.view().hasFocus(); }, kWaitMs));
    typeMarkerAndWait();
    EXPECT_EQ(e.text(), "a" + kHan + "1bc");
    // The toolkit's ibus context resets the engine after handing over the pre-edit, and the
    // Hangul engine answers a reset by committing the syllable again, to the widget that has the
    // focus by then: the line edit gets a copy, as it does between two of the toolkit's own line
    // edits. That is outside the editor.
}

} // namespace
} // namespace kq::edt::test
