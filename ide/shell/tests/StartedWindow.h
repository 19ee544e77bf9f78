// A main window started on an untitled project, its boxes answered by the test.
#pragma once

#include "ScriptedDialogs.h"

#include "editor/engine/CEdtEView.h"
#include "ide/shell/SrcEditControl.h"
#include "ide/shell/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace kq::shell::test {

inline void startUntitled(frmMain& w, ScriptedDialogs& dialogs) {
    w.setDialogs(&dialogs);
    // The file-type link is written into the test's own data folder, without the tools.
    dynamic_cast<SrcEditControl&>(w.txtEditor()).control().EditEngine().SetLinkToolRunner(nullptr);
    w.Form_Load("none", true);
    w.show();
}

// Opens each setup dialog from its menu on the LADDER view and types at the main window while it
// is up, as a user tries Tab and the arrows: the dialog has the keyboard, the board takes no key.
inline void expectSetupDialogsKeepTheKeys(frmMain& w) {
    w.tabMain->setCurrentIndex(1);
    w.tmrSetFocusLadder_Timer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.picBoard->hasFocus(); }, 20000));
    for (const char* item : {"mnuLadderSetup", "mnuPCInterfaceSetup"}) {
        w.menuItem(item)->trigger();
        QDialog* form = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                form = qobject_cast<QDialog*>(QApplication::activeWindow());
                return form && QApplication::focusWidget() && form->isAncestorOf(QApplication::focusWidget());
            },
            20000))
            << item;
        const int column = w.records().view.CursorCol;
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
            QTest::keyClick(w.windowHandle(), Qt::Key_Right);
        }
        QApplication::processEvents();
        EXPECT_TRUE(w.records().project.Saved) << item;
        EXPECT_EQ(w.records().view.CursorCol, column) << item;
        EXPECT_TRUE(w.panel(4)->text().isEmpty()) << item;
        form->close();
        QApplication::processEvents();
    }
}

} // namespace kq::shell::test
