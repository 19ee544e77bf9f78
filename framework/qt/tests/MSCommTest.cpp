// The serial control over a pseudo-terminal: the users' opening sequence, output, input in binary
// and text mode through the comm event with code 2, and the errors hosts catch.
#include "framework/qt/CMSComm.h"

#include "testing/PtyPair.h"
#include "testing/TempDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace kq {
namespace {

using namespace std::chrono_literals;

// Line joins a pseudo-terminal to the control through a settings file that maps COM3 to the slave
// path, so opening port 3 reaches the terminal. Tests write to the master end and turn the event
// loop; the control then calls the handler given to SetOnComm, which asks it for the event code,
// the data or the error text. Calls the control refuses come back as CMSCommError.
struct Line {
    Line() {
        ini = (dir.path() / "ports.ini").string();
        std::ofstream(ini) << "[Ports]\nCOM3=" << pty.slavePath() << "\n";
        comm.SetPortSettingsFile(ini);
    }
    void open() {
        // Close when open; threshold, binary mode, settings, port; open; ask again.
        if (comm.IsPortOpened())
            comm.SetPortOpened(false);
        // With a threshold of 1 a single byte is enough to raise the receive event.
        comm.SetReceiveThreshold(1);
        comm.SetInputMode(kComInputModeBinary);
        comm.SetLineSettings("115200,N,8,1");
        comm.SetPortNumber(3);
        comm.SetPortOpened(true);
    }
    // Members are destroyed in reverse order, so the control goes before the terminal and the
    // directory it was set up with.
    kq::testing::TempDir dir;
    kq::testing::PtyPair pty;
    std::string ini;
    CMSComm comm;
};

// Events are raised only while the loop turns, so this runs it in short slices for up to three
// seconds. The condition is tested again at the end, so it must bear repeated calls.
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(MSComm, OpensSendsAndRaisesTheReceiveEvent) {
    Line line;
    line.open();
    ASSERT_TRUE(line.comm.IsPortOpened());
    EXPECT_EQ(line.comm.GetPortNumber(), 3);
    CByteArray received;
    int events = 0;
    line.comm.SetOnComm([&] {
        ++events;
        if (line.comm.GetEventCode() == kComEvReceive) {
            FxVariant in = line.comm.ReadData();
            CByteArray chunk;
            // The conversion moves the bytes out of the variant. Chunks are appended because four
            // bytes may arrive over several events.
            FxVariantToBytes(&in, &chunk);
            EXPECT_EQ(in.kind, FxVariant::kEmpty); // consumed
            received.insert(received.end(), chunk.begin(), chunk.end());
        }
    });
    line.comm.SendData(FxVariant::FromBytes({0x1B, 'A', 0x00, 0xFF}));
    // The literal is split because "\x1BA" would read the A as a further hex digit, and the length
    // of 4 keeps the zero byte from ending the string.
    EXPECT_EQ(line.pty.readMaster(4, 2000ms), std::string("\x1B"
                                                          "A\0\xFF",
                                                          4));
    line.comm.SendData(FxVariant::FromBytes({})); // nothing to send
    line.pty.writeMaster(std::string("\x01\x02\x00\x80", 4));
    ASSERT_TRUE(waitFor([&] { return received.size() >= 4; }));
    EXPECT_EQ(received, (CByteArray{0x01, 0x02, 0x00, 0x80}));
    EXPECT_GE(events, 1);

    // The mode may change while the port is open; later reads then fill the variant's text instead
    // of its bytes.
    line.comm.SetInputMode(kComInputModeText);
    std::string text;
    line.comm.SetOnComm([&] { text += line.comm.ReadData().text; });
    line.pty.writeMaster("OK\r");
    ASSERT_TRUE(waitFor([&] { return text.size() >= 3; }));
    EXPECT_EQ(text, "OK\r");
}

TEST(MSComm, TheThresholdCountsBytesAndAHostMayCloseInItsEvent) {
    Line line;
    line.open();
    // "ab" leaves two bytes waiting, below the threshold; "cd" brings the count to four and raises
    // one event that delivers them all.
    line.comm.SetReceiveThreshold(4);
    int events = 0;
    line.comm.SetOnComm([&] {
        ++events;
        EXPECT_EQ(line.comm.ReadData().bytes.size(), 4u);
        // The control must survive being closed from inside the handler it is still calling.
        line.comm.SetPortOpened(false);
    });
    line.pty.writeMaster("ab");
    QElapsedTimer t;
    t.start();
    // The absence of an event cannot be waited for, so the loop runs for the full time.
    while (t.elapsed() < 150)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(events, 0);
    line.pty.writeMaster("cd");
    ASSERT_TRUE(waitFor([&] { return events == 1; }));
    EXPECT_FALSE(line.comm.IsPortOpened());
    line.pty.writeMaster("ef");
    t.restart();
    while (t.elapsed() < 100)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(events, 1);
}

TEST(MSComm, AHangUpRaisesTheCarrierEventOnceAndTheHostDecides) {
    Line line;
    line.open();
    std::vector<short> codes;
    std::string why;
    bool openInEvent = false;
    line.comm.SetOnComm([&] {
        codes.push_back(line.comm.GetEventCode());
        why = line.comm.GetLastError();
        // The state is noted before the handler closes the port, to show that a hang-up alone
        // leaves it open.
        openInEvent = line.comm.IsPortOpened();
        line.comm.SetPortOpened(false); // as the simulator does: the device is dead
    });
    line.pty.hangUp();
    ASSERT_TRUE(waitFor([&] { return !codes.empty(); }));
    EXPECT_EQ(codes, (std::vector<short>{kComEvCD}));
    EXPECT_EQ(why, "The serial port " + line.pty.slavePath() + " was disconnected");
    EXPECT_TRUE(openInEvent);
    EXPECT_FALSE(line.comm.IsPortOpened());
    // Turning the loop further shows that the dead device raises no second event.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 100)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(codes.size(), 1u);
}

TEST(MSComm, RefusalsAreRaisedForTheHostToCatch) {
    Line line;
    EXPECT_THROW(line.comm.SendData(FxVariant::FromText("x")), CMSCommError);
    EXPECT_THROW(line.comm.SetLineSettings("fast"), CMSCommError);
    line.comm.SetPortNumber(9); // no device behind COM9 in the settings
    try {
        line.comm.SetPortOpened(true);
        // A machine may have a real ninth port; then it is open and must close again.
        line.comm.SetPortOpened(false);
    } catch (const CMSCommError& e) {
        // A failed open must leave the port closed, or the control could not be set up again
        // below.
        EXPECT_FALSE(line.comm.IsPortOpened());
    }
    line.open();
    // An open port refuses both a new number and a second open, which is why Line::open closes
    // first.
    EXPECT_THROW(line.comm.SetPortNumber(1), CMSCommError);
    EXPECT_THROW(line.comm.SetPortOpened(true), CMSCommError);
    line.comm.SetPortOpened(false);
    EXPECT_FALSE(line.comm.IsPortOpened());
}

TEST(MSComm, VariantToBytesTakesOnlyByteArrays) {
    FxVariant text = FxVariant::FromText("abc");
    // Stale content shows that a refused variant still clears the output.
    CByteArray out{1, 2};
    EXPECT_EQ(FxVariantToBytes(&text, &out), 0);
    EXPECT_TRUE(out.empty());
    FxVariant bytes = FxVariant::FromBytes({7, 8, 9});
    // The result is the byte count, and the source is left empty because its bytes are moved.
    EXPECT_EQ(FxVariantToBytes(&bytes, &out), 3);
    EXPECT_EQ(out, (CByteArray{7, 8, 9}));
    EXPECT_TRUE(bytes.bytes.empty());
}

} // namespace
} // namespace kq
