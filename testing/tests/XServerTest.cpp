// The private X server: windows appear on a real display and the window manager sizes them.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(XServerTest, RunsOnTheXcbPlatformWithAPrivateDisplay) {
    EXPECT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    EXPECT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1600, 1000));
}

TEST(XServerTest, TheWindowManagerMaximisesAWindow) {
    QWidget w;
    w.resize(300, 200);
    w.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 30000));
    // A maximised window fills the screen's width; it only does so when a manager placed it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.width() == 1600; }, 30000)) << w.width();
    EXPECT_TRUE(w.isMaximized());
}
