// The terminal window over a pseudo-terminal: received screen codes in the pane, typed bytes on the
// wire, settings to the port and the boxes and back from a file, pause, the splitter, the screens.
#include "TermRig.h"

#include "framework/qt/CMSComm.h"
#include "platform/SerialPort.h"
#include "terminal/CDlgTerm.h"
#include "terminal/CQtrMainWnd.h"
#include "terminal/CSplitterBar.h"
#include "terminal/CTermKeyHook.h"
#include "terminal/CTermRichEdit.h"
#include "testing/DeviceAlias.h"
#include "testing/qt/ScreenShot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace kq::termtest {
namespace {

std::string lineOf(CQtrMainWnd& w, std::size_t i) {
    const TermScreen& s = w.m_pDlgTerm->m_reRx->Screen();
    if (i >= s.lineCount())
        return "<none>";
    return QString::fromUcs4(s.line(i).data(), static_cast<qsizetype>(s.line(i).size())).toStdString();
}

// A terminal window as a host makes it: preference file, early port and speed, then shown.
struct Terminal {
    explicit Terminal(int port, int baud = 115200, const std::string& prefFile = {}) {
        window.SetMessageHost(&messages);
        window.SetBell([this] { ++bells; });
        window.i_SetPreferenceFile(prefFile, 0);
        if (port >= 0)
            window.i_SetPort(port, 1);
        if (baud >= 0)
            window.i_SetBaudRate(baud, 1);
        window.Create(nullptr, FxRect{0, 0, 560, 380});
        window.resize(560, 380);
        window.show();
        pumpUntil([this] { return window.m_bFirstPaint == 0; });
        hook.Publish(window.m_pDlgTerm);
    }
    CDlgTerm& dlg() { return *window.m_pDlgTerm; }
    MessageRecorder messages;
    CQtrMainWnd window;
    CTermKeyHook hook;
    int bells = 0;
};

TEST(TerminalWindow, ShowsWhatTheModulePrintsWithItsScreenCodes) {
    PortRig rig;
    testing::PtyPair& module = rig.pty(1);
    Terminal t(1);
    ASSERT_TRUE(t.messages.shown.empty()) << t.messages.shown[0].text;
    ASSERT_TRUE(t.window.Comm()->IsPortOpened());

    module.writeMaster(std::string(1, '\0') + "Counter: 1\r\nCounter: 2\r\n\x02" + std::string(1, '\0') +
                       "\x01TOP\x07");
    ASSERT_TRUE(pumpUntil([&] { return lineOf(t.window, 1).find("TOP") != std::string::npos; }));
    EXPECT_EQ(lineOf(t.window, 0), "Counter: 1");
    EXPECT_EQ(lineOf(t.window, 1), "TOPnter: 2");
    EXPECT_EQ(t.bells, 1);
    EXPECT_TRUE(t.dlg().RxLampOn());

    // The pane is dark blue with white text.
    const QImage pane = testing::renderWidget(*t.dlg().m_reRx);
    EXPECT_GT(testing::countPixels(pane, QColor(0, 0, 140)), pane.width() * pane.height() / 2);
    EXPECT_GT(testing::countPixelsNear(pane, QColor(255, 255, 255), 60), 20);
    testing::saveScreen(t.window, "terminal_window");
}

TEST(TerminalWindow, TypedKeysGoOutOnTheWireAndStayInThePane) {
    PortRig rig;
    testing::PtyPair& module = rig.pty(1);
    Terminal t(1);
    t.window.activateWindow();
    t.dlg().m_reTx->setFocus();
    ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == t.dlg().m_reTx; }));

    QTest::keyClicks(t.dlg().m_reTx, "AB");
    QTest::keyClick(t.dlg().m_reTx, Qt::Key_Return);
    QTest::keyClick(t.dlg().m_reTx, Qt::Key_Backspace);
    EXPECT_EQ(module.readMaster(4, std::chrono::milliseconds(2000)), "AB\r\b");
    EXPECT_TRUE(t.dlg().TxLampOn());
    EXPECT_EQ(t.dlg().m_reTx->toPlainText().toStdString(), "AB"); // Backspace also deleted the line break

    // A closed port sends nothing and lights nothing; the pane still takes the characters.
    ASSERT_TRUE(pumpUntil([&] { return !t.dlg().TxLampOn(); }, 1000));
    t.window.ClosePortIfOpened();
    QTest::keyClicks(t.dlg().m_reTx, "C");
    pumpFor(50);
    EXPECT_EQ(module.drainMaster(), "");
    EXPECT_FALSE(t.dlg().TxLampOn());
    EXPECT_EQ(t.dlg().m_reTx->toPlainText().toStdString(), "ABC");
}

TEST(TerminalWindow, NoneDisablesTransmitWithoutClosingThePort) {
    PortRig rig;
    testing::PtyPair& module = rig.pty(1);
    Terminal t(1);
    EXPECT_TRUE(t.dlg().m_reTx->isEnabled());
    t.dlg().m_comboPort->setCurrentIndex(0);
    EXPECT_EQ(t.dlg().OnSettingChanged(), 1);
    t.dlg().UpdateOpenEnable();
    EXPECT_FALSE(t.dlg().m_reTx->isEnabled());
    EXPECT_EQ(t.window.m_pref.GetInt("port_num", -1), 0);
    EXPECT_TRUE(t.window.Comm()->IsPortOpened());
    module.writeMaster("still here");
    EXPECT_TRUE(pumpUntil([&] { return lineOf(t.window, 0) == "still here"; }));
}

// The module's line hangs up and comes back under the same device name: the terminal counts its
// port as closed, so the next setting it applies opens it afresh and the pane hears the module again.
TEST(TerminalWindow, ALineThatHungUpIsOpenedAfreshByTheNextSetting) {
    PortRig rig;
    testing::DeviceAlias adapter;
    auto first = std::make_unique<testing::PtyPair>();
    adapter.pointTo(first->slavePath());
    rig.mapPort(1, adapter.path());
    Terminal t(1);
    ASSERT_TRUE(t.messages.shown.empty()) << t.messages.shown[0].text;
    ASSERT_TRUE(t.window.Comm()->IsPortOpened());

    first->hangUp();
    EXPECT_TRUE(pumpUntil([&] { return !t.window.Comm()->IsPortOpened(); }));
    testing::PtyPair second;
    adapter.pointTo(second.slavePath());
    t.dlg().m_comboBaud->setCurrentIndex(7);
    EXPECT_EQ(t.dlg().OnSettingChanged(), 1);
    EXPECT_TRUE(t.messages.shown.empty()) << t.messages.shown[0].text;
    EXPECT_TRUE(t.window.Comm()->IsPortOpened());
    second.writeMaster("back again");
    EXPECT_TRUE(pumpUntil([&] { return lineOf(t.window, 0) == "back again"; }));
}

TEST(TerminalWindow, APortThatCannotBeOpenedIsReportedFirstTimeWithItsDevice) {
    PortRig rig;
    Terminal missing(3);
    ASSERT_EQ(missing.messages.shown.size(), 1u);
    EXPECT_EQ(missing.messages.shown[0].caption, "Error");
    EXPECT_EQ(missing.messages.shown[0].text.rfind("Cannot access COM3 port.", 0), 0u);
    EXPECT_FALSE(missing.window.Comm()->IsPortOpened());

    // A port another program holds: the reason names the device.
    testing::PtyPair& held = rig.pty(2);
    platform::SerialPort other(held.slavePath());
    ASSERT_TRUE(other.open());
    Terminal busy(2);
    ASSERT_EQ(busy.messages.shown.size(), 1u);
    EXPECT_NE(busy.messages.shown[0].text.find(held.slavePath()), std::string::npos)
        << busy.messages.shown[0].text;

    // Later failures: silent when asked, else "Cannot change port : " with the reason; the old
    // value stays in the settings.
    busy.window.i_SetPort(4, 1);
    EXPECT_EQ(busy.messages.shown.size(), 1u);
    busy.window.i_SetPort(4, 0);
    ASSERT_EQ(busy.messages.shown.size(), 2u);
    EXPECT_EQ(busy.messages.shown[1].text.rfind("Cannot change port : Cannot access COM4 port.", 0), 0u);
    EXPECT_EQ(busy.window.m_pref.GetInt("port_num", 0), 2);
}

TEST(TerminalWindow, SpeedAndParityReachTheControlAndTheBoxes) {
    PortRig rig;
    rig.pty(1);
    Terminal t(1, 9600);
    EXPECT_TRUE(t.messages.shown.empty());
    EXPECT_EQ(t.dlg().m_comboBaud->currentText().toStdString(), "9600");
    EXPECT_EQ(t.dlg().m_comboPort->currentText().toStdString(), "COM1");

    t.dlg().m_comboBaud->setCurrentIndex(7);
    EXPECT_EQ(t.dlg().OnSettingChanged(), 1);
    EXPECT_EQ(t.window.m_pref.GetInt("speed", 0), 76800);

    // A pseudo-terminal keeps no parity: the control refuses, the box and the settings go back.
    t.dlg().m_comboParity->setCurrentIndex(1);
    t.dlg().m_comboDataBits->setCurrentIndex(0);
    EXPECT_EQ(t.dlg().OnSettingChanged(), 0);
    ASSERT_EQ(t.messages.shown.size(), 1u);
    EXPECT_EQ(t.messages.shown[0].text, "Cannot modify setting.");
    EXPECT_EQ(t.messages.shown[0].caption, "Error");
    EXPECT_EQ(t.window.m_pref.GetInt("parity", -1), 0);
    EXPECT_EQ(t.dlg().m_comboParity->currentIndex(), 0);
    EXPECT_EQ(t.dlg().m_comboDataBits->currentIndex(), 1);
    CQtrPreference even;
    even.SetInt("speed", 9600);
    even.SetInt("parity", 1);
    even.SetInt("data_bits", 7);
    EXPECT_EQ(even.LineSettingsText(), "9600,E,7,1");

    // A speed the box does not list shows as no selection, and reading the box back keeps it.
    t.window.i_SetBaudRate(1200, 0);
    EXPECT_EQ(t.dlg().m_comboBaud->currentIndex(), -1);
    t.window.m_pref.FromDialog(&t.dlg());
    EXPECT_EQ(t.window.m_pref.GetInt("speed", 0), 1200);
    EXPECT_EQ(t.window.m_pref.ToDialog(nullptr), 0);
    EXPECT_EQ(t.window.m_pref.FromDialog(nullptr), 0);
}

TEST(TerminalWindow, PortsAreMatchedByTheirWholeName) {
    PortRig rig;
    rig.pty(3);
    rig.pty(10);
    Terminal t(3);
    EXPECT_EQ(t.dlg().m_comboPort->currentText().toStdString(), "COM3");
    // COM3 still present after a refresh: still selected.
    t.dlg().OnRefreshPortList();
    EXPECT_EQ(t.dlg().m_comboPort->currentText().toStdString(), "COM3");
    // COM3 gone: no selection, and the settings keep port 3.
    rig.mapPort(3, rig.missingDevice(3));
    t.dlg().OnRefreshPortList();
    EXPECT_EQ(t.dlg().m_comboPort->currentIndex(), -1);
    EXPECT_EQ(t.window.m_pref.GetInt("port_num", 0), 3);
    // COM1 is not COM10, whichever way round.
    t.window.m_pref.SetInt("port_num", 1);
    t.window.m_pref.ToDialog(&t.dlg());
    EXPECT_EQ(t.dlg().m_comboPort->currentText().toStdString(), "None");
}

TEST(TerminalWindow, SettingsGoToAFileAndComeBack) {
    PortRig rig;
    rig.pty(2);
    testing::TempDir dir;
    const std::string file = (dir / "settings.bin").string();
    {
        Terminal t(2, 57600);
        t.dlg().m_comboBaud->setCurrentIndex(5);
        ASSERT_EQ(t.dlg().OnSettingChanged(), 1);
        t.dlg().m_splitter->move(0, 120);
        t.dlg().OnTimer(2);
        CRevolver data;
        ASSERT_EQ(t.window.i_PreferenceToRev(data), 1);
        ASSERT_TRUE(data.SaveToFile(file));
    }
    Terminal back(-1, -1, file); // the host asks for nothing
    EXPECT_EQ(back.window.m_pref.GetInt("speed", 0), 38400);
    EXPECT_EQ(back.window.m_pref.GetInt("splitter1_top", 0), 120);
    EXPECT_EQ(back.dlg().m_comboBaud->currentText().toStdString(), "38400");
    EXPECT_EQ(back.dlg().m_comboPort->currentText().toStdString(), "COM2");
    EXPECT_EQ(back.dlg().m_splitter->y(), 120);
}

TEST(TerminalWindow, PauseDropsBytesAndResumeKeepsTheText) {
    PortRig rig;
    testing::PtyPair& module = rig.pty(1);
    Terminal t(1);
    // The caret is sent home before the pause; resuming puts it back at the end of the text.
    module.writeMaster("before\x01");
    ASSERT_TRUE(pumpUntil(
        [&] { return lineOf(t.window, 0) == "before" && t.dlg().m_reRx->Screen().caretColumn() == 0; }));
    t.dlg().OnPauseResume();
    EXPECT_TRUE(t.dlg().IsPaused());
    const QImage grey = testing::renderWidget(*t.dlg().m_reRx);
    EXPECT_GT(testing::countPixels(grey, QColor(80, 80, 80)), grey.width() * grey.height() / 2);
    testing::saveScreen(t.window, "terminal_window_paused");
    module.writeMaster("lost");
    pumpFor(200);
    t.dlg().OnPauseResume();
    module.writeMaster("!");
    ASSERT_TRUE(pumpUntil([&] { return lineOf(t.window, 0) == "before!"; }));
    t.dlg().OnClearRx();
    EXPECT_EQ(lineOf(t.window, 0), "");
}

TEST(TerminalWindow, SplitterKeepsTenPixelsForEachPane) {
    PortRig rig;
    Terminal t(0);
    CDlgTerm& d = t.dlg();
    CSplitterBar& bar = *d.m_splitter;
    EXPECT_EQ(bar.y(), CDlgTerm::kDefaultSplitterTop);
    const int txTop = d.m_reTx->y();
    const int rxBottom = d.m_reRx->geometry().bottom() + 1;
    EXPECT_EQ(bar.Clamp(0), txTop + 10);
    EXPECT_EQ(bar.Clamp(10000), rxBottom - 10);

    // A drag with the mouse moves the bar on release and lays the panes out against it.
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(20, 2));
    QTest::mouseMove(&bar, QPoint(20, 2 - 60));
    EXPECT_GE(bar.LinePosition(), 0);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(20, 2 - 60));
    EXPECT_EQ(bar.LinePosition(), -1);
    EXPECT_EQ(bar.y(), CDlgTerm::kDefaultSplitterTop - 60);
    EXPECT_EQ(d.m_reTx->geometry().bottom() + 2, bar.y());
    EXPECT_EQ(d.m_reRx->y(), bar.geometry().bottom() + 1);
}

// The 5-pixel bar is found in an 8-pixel band: one pixel above it and two below, over the edge
// of the receive pane; a pixel further the panes keep the mouse.
TEST(TerminalWindow, SplitterIsFoundInItsEightPixelBand) {
    PortRig rig;
    Terminal t(0);
    CDlgTerm& d = t.dlg();
    const QRect bar = d.m_splitter->geometry();
    ASSERT_EQ(bar.height(), 5);
    const int x = bar.center().x();
    for (const auto& [y, found] : {std::pair{bar.top() - 1, true}, std::pair{bar.bottom() + 2, true},
                                   std::pair{bar.top() - 2, false}, std::pair{bar.bottom() + 3, false}}) {
        QWidget* under = d.childAt(x, y);
        ASSERT_NE(under, nullptr) << y;
        EXPECT_EQ(under->cursor().shape() == Qt::SizeVerCursor, found) << y - bar.top();
    }
    // A drag started two pixels below the bar moves it.
    QWidget* band = d.childAt(x, bar.bottom() + 2);
    const QPoint start = band->mapFrom(&d, QPoint(x, bar.bottom() + 2));
    QTest::mousePress(band, Qt::LeftButton, {}, start);
    EXPECT_TRUE(d.m_splitter->IsDragging());
    QTest::mouseMove(d.m_splitter, d.m_splitter->mapFrom(&d, QPoint(x, bar.bottom() + 2 - 40)));
    QTest::mouseRelease(d.m_splitter, Qt::LeftButton, {},
                        d.m_splitter->mapFrom(&d, QPoint(x, bar.bottom() + 2 - 40)));
    EXPECT_EQ(d.m_splitter->y(), bar.top() - 40);
    // The band follows the bar.
    EXPECT_EQ(d.childAt(x, bar.top() - 41)->cursor().shape(), Qt::SizeVerCursor);
}

TEST(TerminalWindow, SavedSplitterPlaceBelowFortyFallsBack) {
    PortRig rig;
    testing::TempDir dir;
    for (const auto& [saved, shown] : {std::pair{39, 160}, std::pair{40, 40}}) {
        CQtrPreference pref;
        pref.SetInt("splitter1_top", saved);
        CRevolver data;
        pref.ToRevolver(data);
        const std::string file = (dir / ("s" + std::to_string(saved))).string();
        data.SaveToFile(file);
        Terminal t(0, -1, file);
        EXPECT_EQ(t.dlg().m_splitter->y(), shown) << saved;
    }
}

} // namespace
} // namespace kq::termtest
