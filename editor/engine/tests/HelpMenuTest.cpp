// The help tooltip, the context menu with go to definition, word picking, and the timed backup.
#include "editor/engine/tests/ViewTestSupport.h"

#include "editor/engine/CFxToolTipCtrl.h"
#include "editor/engine/HelpLookup.h"
#include "platform/CodePage.h"
#include "testing/FullDisk.h"
#include "testing/ScopedCodePage.h"
#include "testing/SystemLanguage.h"

#include <QMenu>
#include <gtest/gtest.h>

#include <filesystem>

namespace kq::edt::test {
namespace {

// Most of these tests build an Engine, set the text through the window's k_ operations, and act on
// the view with typed keys, mouse events or direct OnTimer calls, so no test waits for a real
// timer. The results are read back from the tip widget, the menu's actions, the selection, cell
// classes, the backup folder or the recorded prompts. The lookup test needs no view: it passes
// plain strings, as the text before the caret, to FindHelpInPrefix. Where a step depends on queued
// work, pump must run between the input and the check.
TEST(HelpLookup, APhraseCountsBeforeTheCaretOutsideLongerWords) {
    const HelpTooltipTable table = {{"print", "PRINT help"}, {"delay", "DELAY help"}};
    // The distance counts the characters from the end of the phrase to the caret: "  PRINT(a, "
    // leaves "(a, ", which is 4. A letter beside the phrase blocks it, as in "xprint" and
    // "printer", but a digit or an underscore before it does not. No match gives an empty text and
    // -1.
    struct Case {
        const char* prefix;
        const char* help;
        int distance;
    } cases[] = {
        {"print", "PRINT help", 0},  {"  PRINT(a, ", "PRINT help", 4},
        {"print(a)", "", -1},        {"xprint", "", -1},
        {"1print", "PRINT help", 0}, {"_delay", "DELAY help", 0},
        {"printer", "", -1},         {"", "", -1},
    };
    for (const Case& c : cases) {
        // The start value 7 is no expected distance, so a -1 afterwards shows that the call wrote
        // it.
        int distance = 7;
        EXPECT_EQ(FindHelpInPrefix(c.prefix, table, ")", &distance), c.help) << c.prefix;
        EXPECT_EQ(distance, c.distance) << c.prefix;
    }
}

TEST(HelpTooltip, ShowsAfterTheTypedPhraseAndHidesAfterTheEndCharacter) {
    Engine e;
    e.window.k_SetHelpTooltip("Delay", "DELAY ms");
    e.window.k_MakeText("");
    e.type("delay");
    e.pump();
    CFxToolTipCtrl* tip = e.view().HelpTip();
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->TipText(), QStringLiteral("DELAY ms"));
    // CaretRect is in viewport coordinates while the tip's geometry is compared in screen
    // coordinates, hence the mapping. The tip stands one line height plus 3 pixels below the top
    // of the caret.
    const QRect caret = e.view().CaretRect();
    EXPECT_EQ(tip->geometry().top(), e.view().viewport()->mapToGlobal(caret.topLeft()).y() +
                                         e.window.MainOptionSet().m_lineHeight + 3);
    e.type("(10");
    e.pump();
    EXPECT_TRUE(tip->isVisible()) << "the arguments keep it";
    e.type(")");
    e.pump();
    EXPECT_FALSE(tip->isVisible());
    // In a remark nothing shows.
    e.window.k_MakeText("");
    e.type("' delay");
    e.pump();
    EXPECT_FALSE(tip->isVisible());
    // Moving the caret closes a shown tip.
    e.window.k_MakeText("");
    e.type("delay");
    e.pump();
    ASSERT_TRUE(tip->isVisible());
    e.key(Qt::Key_Left);
    e.pump();
    EXPECT_FALSE(tip->isVisible());
}

// Finds the first action whose data holds the command id, or null. An action without data reads as
// 0, so the function suits non-zero ids.
QAction* action(QMenu& menu, int id) {
    for (QAction* a : menu.actions())
        if (a->data().toInt() == id)
            return a;
    return nullptr;
}

TEST(ContextMenu, OffersGoToDefinitionAndEnablesByState) {
    Engine e;
    e.window.k_MakeText("sub Blink()\r\nend sub\r\nBlink");
    // The background scan records the definitions.
    e.view().m_lastPassEnd = 0;
    e.view().m_nextLine = 0;
    e.view().ScanStep();
    e.caret(2, 2);
    std::unique_ptr<QMenu> menu(e.view().BuildContextMenu());
    QAction* go = action(*menu, ID_XD_GO);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->text(), QStringLiteral("Go to the Definition of 'Blink'\tCtrl+D"));
    EXPECT_TRUE(go->isEnabled());
    // Setting the text leaves nothing to undo, and without a selection there is nothing to cut.
    EXPECT_FALSE(action(*menu, ID_ME_UNDO)->isEnabled());
    EXPECT_FALSE(action(*menu, ID_ME_CUT)->isEnabled());
    EXPECT_TRUE(action(*menu, ID_ME_PASTE)->isEnabled());
    go->trigger();
    // The jump goes to the start of the defining line, not to the name, which begins at column 4.
    EXPECT_EQ(e.view().m_caret, CEdtNPosition(0, 0));
    e.caret(0, 5);
    // Texts and enabled states are checked on a newly built menu after each change; reset also
    // deletes the previous one.
    menu.reset(e.view().BuildContextMenu());
    EXPECT_EQ(action(*menu, ID_XD_GO)->text(), QStringLiteral("Already on the Definition of 'Blink'"));
    // Column 7 is the end of "end sub", so no character stands at the caret and the picked word is
    // empty, although "sub" ends there.
    e.caret(1, 7);
    menu.reset(e.view().BuildContextMenu());
    EXPECT_EQ(action(*menu, ID_XD_GO)->text(), QStringLiteral("Can't Go to the Definition for Empty String"));
    // The caret has not moved, so this also shows that the message for a disabled scan wins over
    // the one for an empty word.
    e.window.MainOptionSet().SetInt(kOptBackgroundScan, 0);
    menu.reset(e.view().BuildContextMenu());
    EXPECT_EQ(action(*menu, ID_XD_GO)->text(), QStringLiteral("Disabled by User to Go to Definition"));
    EXPECT_FALSE(action(*menu, ID_XD_GO)->isEnabled());
    e.window.k_ClearText();
    menu.reset(e.view().BuildContextMenu());
    EXPECT_FALSE(action(*menu, ID_ME_SELECTALL)->isEnabled());
}

TEST(ContextMenu, DoubleClickPicksAWordOrOneSeparator) {
    Engine e;
    e.window.k_MakeText("call my_sub(x)");
    // The offset moves the point off the cell's corner, so the click lands inside the character.
    // Column 6 is the "y" of "my_sub"; the underscore counts as part of the word here.
    const QPoint inWord = e.view().GetSNVRealZSWTLPoint(CEdtNPosition(0, 6)) + QPoint(2, 3);
    QTest::mouseDClick(e.view().viewport(), Qt::LeftButton, Qt::NoModifier, inWord);
    EXPECT_EQ(e.view().GetSFCText(), "my_sub");
    const QPoint paren = e.view().GetSNVRealZSWTLPoint(CEdtNPosition(0, 11)) + QPoint(1, 3);
    QTest::mouseDClick(e.view().viewport(), Qt::LeftButton, Qt::NoModifier, paren);
    EXPECT_EQ(e.view().GetSFCText(), "(");
}

TEST(Backups, TheTimerKeepsOneBackupPerDifferentText) {
    Engine e;
    e.window.k_MakeText("first");
    e.view().OnTimer(kTimerBackup);
    const std::string folder = e.window.Paths().backupFolder;
    // Counts names that start with "Backup_". The iterator throws if the folder is missing, so
    // count may run only after the first backup has created it.
    auto count = [&] {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            n += entry.path().filename().string().rfind("Backup_", 0) == 0;
        return n;
    };
    EXPECT_EQ(count(), 1);
    e.window.k_ClearText();
    e.view().OnTimer(kTimerBackup);
    EXPECT_EQ(count(), 1) << "a text without lines is not backed up";
}

// A backup that cannot be written is told once, with the file and the reason as the system gives it
// in the user's language (Korean, and the Korean code page); after one has worked again, the next
// failure is told again.
TEST(Backups, ABackupThatCannotBeWrittenIsToldOnce) {
    const kq::testing::ScopedCodePage korean(949);
    const kq::testing::ScopedSystemLanguage language("ko");
    kq::testing::FullDisk disk;
    // Without a translated system message the check of the reason below would say nothing about
    // the language.
    ASSERT_TRUE(language.translates(disk.error()));
    Engine e;
    const std::string folder = (disk.folder() / "Backup").string();
    e.view().m_backupFolder = folder;
    e.window.k_MakeText("first");
    e.view().OnTimer(kTimerBackup);
    // The first backup has to succeed, so that the later message can come only from the full disk.
    ASSERT_TRUE(e.prompts.messages.empty());
    disk.fill();
    // Each tick gets a different text, so there is something new to write both times; two failures
    // must still give one message.
    e.window.k_MakeText("second");
    e.view().OnTimer(kTimerBackup);
    e.window.k_MakeText("third");
    e.view().OnTimer(kTimerBackup);
    disk.free();
    ASSERT_EQ(e.prompts.messages.size(), 1u);
    // The prompt holds bytes of code page 949; it is converted so that it can be compared with the
    // UTF-8 reason.
    const std::string shown = platform::toUtf8(949, e.prompts.messages[0]);
    const std::string lead = "Error: File Save Error :" + folder + "/Backup_";
    EXPECT_EQ(shown.substr(0, lead.size()), lead) << shown;
    // The rest of the file name varies, so only the start and the end of the message are compared.
    // The size check before substr keeps the unsigned subtraction from wrapping.
    const std::string tail = ".txt\r\n" + kq::testing::ScopedSystemLanguage::reason(disk.error());
    ASSERT_GT(shown.size(), tail.size());
    EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail) << shown;
    // This backup succeeds and ends the silence, so the failure of the fifth text brings the
    // second message.
    e.window.k_MakeText("fourth");
    e.view().OnTimer(kTimerBackup);
    disk.fill();
    e.window.k_MakeText("fifth");
    e.view().OnTimer(kTimerBackup);
    disk.free();
    EXPECT_EQ(e.prompts.messages.size(), 2u);
}

TEST(Timers, TheTypedLineIsRecolouredLateAndDraggingSelects) {
    Engine e;
    e.window.k_SetKeywordList("print");
    e.window.k_MakeText("");
    e.type("print");
    EXPECT_EQ(e.view().XJCIndexToXJChar_(0)->CellAt(0).cls, kClassText) << "typing defers the colours";
    // Moving the last edit time back stands in for a pause in typing, after which the fast timer
    // colours the line.
    e.view().m_lastEditTime -= 2000;
    e.view().OnTimer(kTimerFast);
    EXPECT_EQ(e.view().XJCIndexToXJChar_(0)->CellAt(0).cls, kClassKeyword);
    // A drag with the button held selects from the press to the pointer.
    e.window.k_MakeText("abcdef");
    const QPoint a = e.view().GetSNVRealZSWTLPoint(CEdtNPosition(0, 1)) + QPoint(1, 3);
    const QPoint b = e.view().GetSNVRealZSWTLPoint(CEdtNPosition(0, 4)) + QPoint(1, 3);
    QTest::mousePress(e.view().viewport(), Qt::LeftButton, Qt::NoModifier, a);
    // The event names no button as its cause but the left one as held, which is how Qt reports a
    // drag. From column 1 to column 4 the selection is "bcd", without the character under the
    // pointer.
    QMouseEvent move(QEvent::MouseMove, b, e.view().viewport()->mapToGlobal(b), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(e.view().viewport(), &move);
    QTest::mouseRelease(e.view().viewport(), Qt::LeftButton, Qt::NoModifier, b);
    EXPECT_EQ(e.view().GetSFCText(), "bcd");
}

} // namespace
} // namespace kq::edt::test
