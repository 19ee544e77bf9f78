// The Qt bindings: the wait hook runs Qt's events, and arriving bytes raise the receive handler.
#include "platform/Process.h"
#include "platform/SerialPort.h"
#include "platform/qt/QtMessagePump.h"
#include "platform/qt/SerialReceiveNotifier.h"
#include "testing/PtyPair.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace kq::platform;
using kq::testing::PtyPair;

TEST(QtBinding, PumpProcessesPendingEventsAlsoDuringAProcessWait) {
    MessagePump pump;
    bool ran = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    pump.pump(); // not bound yet: nothing happens
    EXPECT_FALSE(ran);
    bindMessagePumpToQt(pump);
    pump.pump();
    EXPECT_TRUE(ran);

    // A timer fires while a program runs, because the wait pumps.
    bool fired = false;
    QTimer::singleShot(50, [&] { fired = true; });
    ProcessRequest r;
    r.program = "/bin/sleep";
    r.args = {"0.4"};
    ProcessResult res = runProcess(r, &pump);
    EXPECT_TRUE(res.started) << res.error;
    EXPECT_EQ(res.exitStatus, 0);
    EXPECT_TRUE(fired);
}

TEST(QtBinding, ArrivingBytesCallTheReceiveHandler) {
    PtyPair pty;
    SerialPort port(pty.slavePath());
    ASSERT_TRUE(port.open()) << port.lastError();
    QEventLoop loop;
    std::string got;
    port.setReceiveHandler([&] {
        got += port.input();
        if (got.size() >= 4)
            loop.quit();
    });
    SerialReceiveNotifier notifier(port);
    notifier.start();
    EXPECT_TRUE(notifier.isActive());
    QTimer::singleShot(0, [&] { pty.writeMaster("pi"); });
    QTimer::singleShot(100, [&] { pty.writeMaster("ng"); });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit); // a guard, not the expected way out
    loop.exec();
    EXPECT_EQ(got, "ping");

    // Closed, the port's old descriptor is no longer watched.
    port.close();
    QCoreApplication::processEvents();
    notifier.stop();
    EXPECT_FALSE(notifier.isActive());
    // Reopened and started again, it reports once more.
    ASSERT_TRUE(port.open());
    notifier.start();
    got.clear();
    QTimer::singleShot(0, [&] { pty.writeMaster("more"); });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(got, "more");
}

TEST(QtBinding, AHangUpCallsTheHangUpHandlerOnceAndANewLineIsHeard) {
    auto pty = std::make_unique<PtyPair>();
    SerialPort port(pty->slavePath());
    ASSERT_TRUE(port.open()) << port.lastError();
    QEventLoop loop;
    std::string got;
    int hangUps = 0;
    port.setReceiveHandler([&] {
        got += port.input();
        loop.quit();
    });
    port.setHangUpHandler([&] {
        ++hangUps;
        loop.quit();
    });
    SerialReceiveNotifier notifier(port);
    notifier.start();
    QTimer::singleShot(0, [&] { pty->hangUp(); });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(hangUps, 1);
    EXPECT_FALSE(notifier.isActive());
    // The dead line wakes nobody again.
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(hangUps, 1);
    EXPECT_EQ(got, "");

    // The owner closes the port and opens it on the line of a new peer.
    port.close();
    pty = std::make_unique<PtyPair>();
    port.setDevicePath(pty->slavePath());
    ASSERT_TRUE(port.open()) << port.lastError();
    notifier.start();
    QTimer::singleShot(0, [&] { pty->writeMaster("back"); });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(got, "back");
    EXPECT_EQ(hangUps, 1);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
