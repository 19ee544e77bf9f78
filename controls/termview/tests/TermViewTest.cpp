// The terminal control: Esc only while it has the focus, the process's first-call flags, the
// hook's lifetime, resizing, and what typed keys put on the wire.
#include "controls/termview/CTermViewCtrl.h"
#include "framework/qt/CMSComm.h"
#include "platform/Folders.h"
#include "terminal/CDlgTerm.h"
#include "terminal/CTermKeyHook.h"
#include "terminal/tests/TermRig.h"
#include "testing/qt/ScreenShot.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace kq::termtest {
namespace {

// A host window with the control and an edit box of its own.
struct Host {
    // Both widgets are children of the window, which deletes them with itself. The recorder
    // replaces the terminal's message host, so tests can count messages instead of facing a
    // dialog.
    Host() {
        auto* layout = new QVBoxLayout(&window);
        own = new QLineEdit(&window);
        view = new CTermViewCtrl(&window);
        view->Terminal().SetMessageHost(&messages);
        view->PressEscKey = [this] { ++escapes; };
        layout->addWidget(own);
        layout->addWidget(view, 1);
        window.resize(600, 420);
    }
    void show() {
        window.show();
        window.activateWindow();
        // Waits for the terminal's first paint, so that a test starts with a window that is really
        // on screen.
        pumpUntil([this] { return view->Terminal().m_bFirstPaint == 0; });
    }
    CDlgTerm& dlg() { return *view->Terminal().m_pDlgTerm; }
    QWidget window;
    QLineEdit* own;
    CTermViewCtrl* view;
    MessageRecorder messages;
    int escapes = 0;
};

TEST(TermView, EscIsReportedOnlyWhileTheTerminalHasTheFocus) {
    PortRig rig;
    rig.pty(1);
    Host host;
    host.show();
    host.dlg().m_reTx->setFocus();
    // Focus changes arrive through the event loop, so the key is sent only once the focus is
    // confirmed.
    ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == host.dlg().m_reTx; }));
    QTest::keyClick(host.dlg().m_reTx, Qt::Key_Escape);
    pumpFor(30);
    EXPECT_EQ(host.escapes, 1);

    // The host's own box keeps its Esc: the terminal reports nothing and the box sees the key.
    host.own->setFocus();
    ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == host.own; }));
    int seen = 0;
    struct Counter : QObject {
        int* seen;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                ++*seen;
            // Returning false lets the key go on to the edit box; the filter only counts it.
            return false;
        }
    } counter;
    counter.seen = &seen;
    host.own->installEventFilter(&counter);
    QTest::keyClick(host.own, Qt::Key_Escape);
    pumpFor(30);
    // The count is still 1 from the first half, which shows that this second Esc was not reported.
    EXPECT_EQ(host.escapes, 1);
    EXPECT_EQ(seen, 1);
}

TEST(TermView, TypedKeysReachTheModuleThroughTheControl) {
    PortRig rig;
    testing::PtyPair& module = rig.pty(3);
    Host host;
    // Port and speed are set before the window is shown, and the port must be open before any key
    // is typed.
    host.view->SetPort(3);
    host.view->SetBaudRate(115200);
    host.show();
    ASSERT_TRUE(host.view->Terminal().Comm()->IsPortOpened())
        << (host.messages.shown.empty() ? "" : host.messages.shown[0].text);
    host.dlg().m_reTx->setFocus();
    ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == host.dlg().m_reTx; }));
    QTest::keyClicks(host.dlg().m_reTx, "run");
    // Reads at the far end of the port what was typed, with up to two seconds for the three
    // characters to arrive.
    EXPECT_EQ(module.readMaster(3, std::chrono::milliseconds(2000)), "run");
    testing::saveScreen(host.window, "termview");
}

TEST(TermView, OnlyTheProcesssFirstCallsAreSilent) {
    PortRig rig;
    // Earlier tests in the same process may have used up the silent calls, so the flags are set
    // back first.
    CTermViewCtrl::ResetFirstCallFlagsForTest();
    {
        Host host;
        host.show();
        // Messages from showing the window are dropped, so the counts below come from SetPort
        // alone.
        host.messages.shown.clear();
        host.view->SetPort(5); // the first: silent
        EXPECT_TRUE(host.messages.shown.empty());
        host.view->SetPort(6);
        ASSERT_EQ(host.messages.shown.size(), 1u);
        // rfind with start 0 compares only the beginning, so whatever follows in the message does
        // not matter.
        EXPECT_EQ(host.messages.shown[0].text.rfind("Cannot change port : Cannot access COM6 port.", 0), 0u);
        host.view->SetBaudRate(3); // the first SetBaudRate; no port to apply it to either way
    }
    Host again;
    again.show();
    again.messages.shown.clear();
    // A new control, yet its first SetPort is reported: the flag was spent by the earlier one.
    again.view->SetPort(7);
    EXPECT_EQ(again.messages.shown.size(), 1u);
}

// The inner block ends the first control's life, so both the pointer and the count can be checked
// before a second control installs a hook again.
TEST(TermView, TheHookLivesWithTheControlWindow) {
    {
        Host host;
        ASSERT_NE(CTermViewCtrl::Hook(), nullptr);
        EXPECT_EQ(CTermViewCtrl::Hook()->Published(), &host.dlg());
        EXPECT_EQ(CTermKeyHook::Count(), 1);
    }
    EXPECT_EQ(CTermViewCtrl::Hook(), nullptr);
    EXPECT_EQ(CTermKeyHook::Count(), 0);
    Host next;
    EXPECT_NE(CTermViewCtrl::Hook(), nullptr);
}

TEST(TermView, TheTerminalFillsTheControl) {
    PortRig rig;
    Host host;
    host.show();
    // Resizes the control directly, past the layout, so that the sizes below come from its own
    // resizeEvent: first the terminal window, then the dialog in it.
    host.view->resize(420, 300);
    EXPECT_EQ(host.view->Terminal().geometry(), QRect(0, 0, 420, 300));
    EXPECT_EQ(host.dlg().geometry(), QRect(0, 0, 420, 300));
    EXPECT_EQ(CTermViewCtrl::SettingsFile(),
              (platform::appDataDir() / "DebugTerminal" / "settings.bin").string());
}

TEST(TermView, MarksTheProcessAReleasedProduct) {
    Host host;
    EXPECT_EQ(FxIsRealRelease(), 1);
    host.view->AboutBox();
    // Exactly one message also shows that building the control put none into the recorder.
    ASSERT_EQ(host.messages.shown.size(), 1u);
    EXPECT_EQ(host.messages.shown[0].text, "TermView Control, Version 1.0");
    EXPECT_EQ(host.messages.shown[0].caption, "About TermView Control");
}

} // namespace
} // namespace kq::termtest
