// The simulator on a serial line: a pseudo-terminal stands in for the port, commands written to
// its far end reach the engine and the engine's packets come back out; the port bar follows.
#include "SimTestSupport.h"

#include "framework/qt/CFxButton.h"
#include "platform/Folders.h"
#include "testing/PtyPair.h"
#include "testing/TraceRecorder.h"
#include "testing/qt/ScreenShot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace kq {
namespace {

class SimSerialLinkTest : public ::testing::Test, protected testing::SimLibraryFixture {
protected:
    void SetUp() override {
        // COM12 is the pseudo-terminal, as a user maps a port to a device.
        testing::writeFile(platform::settingsDir() / "qmstudio.ini",
                           "[Ports]\nCOM12=" + pty.slavePath() + "\n");
        h = &create(0);
    }
    void TearDown() override { library->SimExit(); }

    // Everything the engine sent within the time, once at least `count` bytes arrived.
    std::string readPacket(std::size_t count) {
        std::string got;
        testing::waitFor([&] {
            got += pty.drainMaster();
            return got.size() >= count;
        });
        return got;
    }

    testing::PtyPair pty;
    CSimHostDlg* h = nullptr;
};

TEST_F(SimSerialLinkTest, CommandsInPacketsOut) {
    library->SimOpenPort(12, 115200);
    ASSERT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    ASSERT_TRUE(h->IsPortOpen());
    EXPECT_EQ(h->engine().recvWnd->GetPortNumber(), 12);
    EXPECT_EQ(h->m_openClose->text(), "Close");
    EXPECT_FALSE(h->m_port->isEnabled());
    EXPECT_FALSE(h->m_baud->isEnabled());
    EXPECT_FALSE(h->m_virtual->isEnabled());
    EXPECT_TRUE(h->m_openClose->isEnabled());

    // Commands are run in their order: the box is drawn by the time the reply after it goes out.
    testing::renderWidget(h->engine());
    pty.writeMaster("color &H0000FF;boxfill 10,10,99,99;getlcdstate;");
    EXPECT_EQ(readPacket(11), std::string("\x02"
                                          "8A1******\x03"));
    ASSERT_NE(h->engine().ScreenDC(), nullptr);
    EXPECT_EQ(h->engine().ScreenDC()->bitmap().pixelColor(50, 50), QColor(255, 0, 0));
    EXPECT_EQ(h->engine().ScreenDC()->bitmap().pixelColor(150, 50), QColor(255, 255, 255));

    // A touch on the panel goes out as a press and a release.
    QTest::mouseClick(&h->engine(), Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_EQ(readPacket(22), std::string("\x02"
                                          "84112C0C8\x03\x02"
                                          "84012C0C8\x03"));

    // A checksum mismatch: the checked command is not run and the error event goes out.
    pty.writeMaster("cs 0;clear;");
    EXPECT_EQ(readPacket(11), std::string("\x02"
                                          "8B*******\x03"));
    EXPECT_TRUE(h->panel().m_rx->toPlainText().isEmpty()); // nothing was shown as virtual output

    library->SimClosePort();
    EXPECT_FALSE(h->IsPortOpen());
    EXPECT_EQ(h->m_openClose->text(), "Open");
    EXPECT_TRUE(h->m_port->isEnabled());
    EXPECT_TRUE(h->m_virtual->isEnabled());
}

TEST_F(SimSerialLinkTest, OpenCloseButtonAndReopening) {
    h->m_port->setCurrentText("COM12");
    QTest::mouseClick(h->m_openClose, Qt::LeftButton);
    ASSERT_TRUE(h->IsPortOpen());
    // Opening again closes the port first and opens it with the current options.
    h->OpenPort(true);
    EXPECT_TRUE(h->IsPortOpen());
    EXPECT_TRUE(messages.shown.empty());
    pty.writeMaster("getlcdstate;");
    EXPECT_EQ(readPacket(11).substr(0, 3), "\x02"
                                           "8A");
    QTest::mouseClick(h->m_openClose, Qt::LeftButton);
    EXPECT_FALSE(h->IsPortOpen());
}

TEST_F(SimSerialLinkTest, SerialDataEndsTheDemonstration) {
    library->SimOpenPort(12, 9600);
    ASSERT_TRUE(h->IsPortOpen());
    h->engine().stream.demoState = 2;
    ASSERT_TRUE(testing::waitFor([&] { return h->engine().stream.demoPosition > 0; }));
    pty.writeMaster("getlcdstate;");
    EXPECT_EQ(readPacket(11), std::string("\x02"
                                          "8A1******\x03"));
    EXPECT_EQ(h->engine().stream.demoState, 1);
}

TEST_F(SimSerialLinkTest, AFailedSendClosesThePortWithANoticeAndTheHostLivesOn) {
    library->SimOpenPort(12, 115200);
    ASSERT_TRUE(h->IsPortOpen());
    pty.hangUp(); // the adapter is pulled
    // The touch's packet cannot go out: the panel says why and the port shows closed.
    QTest::mouseClick(&h->engine(), Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_FALSE(h->IsPortOpen());
    EXPECT_EQ(h->m_openClose->text(), "Open");
    EXPECT_TRUE(h->m_port->isEnabled());
    EXPECT_NE(h->engine().timed.pendingMessage.text.find("Input/output error"), std::string::npos)
        << h->engine().timed.pendingMessage.text;
    // A reply on the closed port is simply not sent.
    h->engine().stream.receiveRing.AppendText("getlcdstate;");
    EXPECT_TRUE(testing::waitFor([&] { return h->engine().stream.receiveRing.GetCount() == 0; }));
    EXPECT_FALSE(h->IsPortOpen());
}

TEST_F(SimSerialLinkTest, AHangUpClosesThePortAsAFailedSendDoesAndANewPeerIsHeard) {
    library->SimOpenPort(12, 115200);
    ASSERT_TRUE(h->IsPortOpen());
    const std::string device = pty.slavePath();
    h->engine().Timer(CQlwMWindow::kTimerSysMessage)->stop(); // the notice waits to be read here
    pty.hangUp(); // the far end goes away while the panel is quiet
    ASSERT_TRUE(testing::waitFor([&] { return !h->IsPortOpen(); }));
    EXPECT_EQ(h->m_openClose->text(), "Open");
    EXPECT_TRUE(h->m_port->isEnabled());
    EXPECT_TRUE(h->m_virtual->isEnabled());
    const PendingSysMessage notice = h->engine().timed.pendingMessage;
    EXPECT_EQ(notice.text, "The serial port " + device + " was disconnected");

    // A failed send gives the same notice, in its own words.
    testing::PtyPair second;
    testing::writeFile(platform::settingsDir() / "qmstudio.ini",
                       "[Ports]\nCOM12=" + second.slavePath() + "\n");
    library->SimOpenPort(12, 115200);
    ASSERT_TRUE(h->IsPortOpen());
    second.hangUp();
    h->engine().timed.pendingMessage = {};
    h->engine().SendToSerial("x");
    EXPECT_FALSE(h->IsPortOpen());
    EXPECT_NE(h->engine().timed.pendingMessage.text.find("Input/output error"), std::string::npos);
    EXPECT_EQ(h->engine().timed.pendingMessage.timeMs, notice.timeMs);
    EXPECT_EQ(h->engine().timed.pendingMessage.colour, notice.colour);

    // The peer comes back on a line of its own: opened again, the panel hears it.
    testing::PtyPair third;
    testing::writeFile(platform::settingsDir() / "qmstudio.ini",
                       "[Ports]\nCOM12=" + third.slavePath() + "\n");
    QTest::mouseClick(h->m_openClose, Qt::LeftButton);
    ASSERT_TRUE(h->IsPortOpen());
    third.writeMaster("getlcdstate;");
    std::string got;
    EXPECT_TRUE(testing::waitFor([&] {
        got += third.drainMaster();
        return got.size() >= 11;
    }));
    EXPECT_EQ(got, std::string("\x02"
                               "8A1******\x03"));
}

TEST_F(SimSerialLinkTest, ThePortsDeveloperTraceLinesWithTheSwitchOnAndNoneWithout) {
    testing::TraceRecorder trace;
    h->engine().developer->traceClient().SetWindows(&trace);
    library->SimOpenPort(12, 9600);
    pty.writeMaster("getlcdstate;");
    readPacket(11);
    library->SimClosePort();
    EXPECT_TRUE(trace.take().empty());

    testing::TempDir dir;
    dir.write("marker", "");
    DebugMarker on((dir / "marker").string());
    h->engine().developer = std::make_unique<CQlwDeveloper>(&on);
    h->engine().developer->traceClient().SetWindows(&trace);
    CQlwRecvWnd& port = *h->engine().recvWnd;
    ASSERT_TRUE(port.OpenPort(12, 9600));
    ASSERT_TRUE(port.OpenPort(12, 9600));
    pty.writeMaster("getlcdstate;");
    ASSERT_TRUE(testing::waitFor([&] { return trace.window->received.size() == 3; }));
    port.ClosePort();
    port.ClosePort();
    EXPECT_FALSE(port.OpenPort(13, 9600)); // no device behind it
    EXPECT_EQ(trace.take(),
              (std::vector<std::string>{"xta1:Port Opened Successfully", "xta1:Port Already Open",
                                        "xta1:Appending to Buffer 12 bytes", "xta1:Port Closed",
                                        "xta1:No port to close", "xta1:Cannot Open Port"}));
    h->engine().developer = std::make_unique<CQlwDeveloper>(); // the switch and trace end with the test
}

TEST_F(SimSerialLinkTest, VirtualModeWhileThePortIsOpen) {
    // Opened from outside while the virtual link is on: the user can neither close the port nor
    // leave virtual mode until the host closes it.
    h->m_virtual->click();
    library->SimOpenPort(12, 9600);
    EXPECT_TRUE(h->IsPortOpen());
    EXPECT_FALSE(h->m_openClose->isEnabled());
    EXPECT_FALSE(h->m_virtual->isEnabled());
    EXPECT_FALSE(h->m_port->isEnabled());
    // The engine still answers on the virtual link while the box is checked.
    pty.writeMaster("getlcdstate;");
    ASSERT_TRUE(testing::waitFor(
        [&] { return h->panel().m_rx->toPlainText().contains(QStringLiteral("$on_lcd_state")); }));
    EXPECT_EQ(pty.drainMaster(), "");
    library->SimClosePort();
    EXPECT_TRUE(h->m_virtual->isEnabled());
}

} // namespace
} // namespace kq
