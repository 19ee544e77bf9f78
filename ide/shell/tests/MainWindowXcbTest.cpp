// The main window on a real X server with a window manager: maximised, it fills the screen and
// lays its views out inside the client area it is given; its dialogs take the keys as delivered.
#include "ScriptedDialogs.h"
#include "StartedWindow.h"

#include "ide/shell/frmMain.h"
#include "ide/shell/frmPortSetup.h"
#include "platform/Profile.h"
#include "testing/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace kq::shell::test {
namespace {

int rightEdge(const QWidget& view, const QWidget& client) {
    return view.mapTo(&client, QPoint(view.width(), 0)).x();
}

TEST(MainWindowOnX, MaximisedItFillsTheScreenAndItsViewsFitInside) {
    testing::ScopedXdgHome xdg;
    ScriptedDialogs dialogs;
    frmMain w;
    startUntitled(w, dialogs);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 20000));
    // The screen is 1600 pixels wide, more than the 21000 twips a stored size may have.
    const QRect available = w.screen()->availableGeometry();
    ASSERT_GT(available.width(), 21000 / kTwipsPerPixel);
    w.showMaximized();
    const auto filled = [&] { return w.frameGeometry().width() >= available.width() - 2; };
    EXPECT_TRUE(QTest::qWaitFor(filled, 20000)) << w.frameGeometry().width() << " of " << available.width();
    // The window manager's size stays: nothing shrinks the window back afterwards.
    QTest::qWait(300);
    EXPECT_TRUE(filled()) << w.frameGeometry().width();
    const QWidget& client = *w.centralWidget();
    for (int tab : {1, 0}) {
        w.tabMain->setCurrentIndex(tab);
        QApplication::processEvents();
        const QWidget& view = tab ? static_cast<QWidget&>(*w.picBoard) : *w.txtEditor().widget();
        EXPECT_LE(rightEdge(view, client), client.width()) << tab;
        EXPECT_GT(rightEdge(view, client), client.width() - 40) << tab;
        EXPECT_LE(w.mapToGlobal(QPoint(w.width(), 0)).x(), available.right() + 1);
    }
    // Full screen: the whole screen, the views across it.
    const QRect screen = w.screen()->geometry();
    w.showFullScreen();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.geometry() == screen; }, 20000)) << w.width();
    EXPECT_LE(rightEdge(*w.txtEditor().widget(), client), client.width());
    EXPECT_GT(rightEdge(*w.txtEditor().widget(), client), client.width() - 40);
}

TEST(MainWindowOnX, SetupDialogsHaveTheKeyboardWhileTheyAreUp) {
    testing::ScopedXdgHome xdg;
    ScriptedDialogs dialogs;
    frmMain w;
    startUntitled(w, dialogs);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 20000));
    expectSetupDialogsKeepTheKeys(w);
    // Closed, the dialog hands the keyboard back to the main window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }, 20000));
}

TEST(MainWindowOnX, EnterInPortSetupIsOkNotTheEchoTest) {
    testing::ScopedXdgHome xdg;
    ScriptedDialogs dialogs;
    frmMain w;
    startUntitled(w, dialogs);
    w.records().linkState.PortNum = 0;
    frmPortSetup form(
        w.records(), dialogs, [] { return std::string("1,3"); }, &w);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 20000));
    // The list has the focus as the dialog opens; the user picks COM3 and confirms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.cboComport->hasFocus(); }, 20000));
    QTest::keyClick(form.windowHandle(), Qt::Key_Down);
    QTest::keyClick(form.windowHandle(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.shown.empty()); // no "Please short pin2 & 3" question
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(w.records().linkState.PortNum, 2);
    EXPECT_EQ(platform::getPrivateProfileInt("Setup", "PortNum", -99, "qmstudio.ini"), 2);
}

} // namespace
} // namespace kq::shell::test
