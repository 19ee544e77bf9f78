// The framework's Qt message boxes: as wide as their title needs, and harmless when their owner goes
// while they are up.
#include "framework/qt/FxQtMessageBox.h"

#include "platform/qt/TitleWidth.h"
#include "testing/qt/ScreenShot.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace kq {
namespace {

// Runs `withBox` on the box once it is up, from the box's own loop.
void whenBoxUp(const std::function<void(QMessageBox&)>& withBox) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, withBox] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        withBox(*box);
    });
    poll->start(5);
}

TEST(FxQtMessageBox, IsAsWideAsItsTitleNeeds) {
    FxQtMessageBoxHost boxes;
    struct Case {
        const char* caption;
        const char* text;
        const char* screen;
    } cases[] = {{"Communication Error", "Cannot open COM200 port.", "FxQtMessageBox_title"},
                 {"Lumiscreen Simulator", "Simulator Window Already Running !", "FxQtMessageBox_running"}};
    for (const Case& c : cases) {
        int width = 0;
        QString title;
        whenBoxUp([&](QMessageBox& box) {
            width = box.width();
            title = box.windowTitle();
            testing::saveScreen(box, QString::fromLatin1(c.screen));
            box.accept();
        });
        boxes.showMessage(c.text, c.caption);
        EXPECT_EQ(title, QString::fromLatin1(c.caption));
        EXPECT_GE(width, platform::titleFitWidth(QString::fromLatin1(c.caption))) << c.caption;
    }
}

TEST(FxQtMessageBox, AnOwnerThatGoesWhileTheBoxIsUpTakesTheBoxWithIt) {
    auto* owner = new QWidget;
    owner->resize(300, 200);
    owner->show();
    QApplication::setActiveWindow(owner);
    ASSERT_EQ(QApplication::activeWindow(), owner);
    bool owned = false;
    whenBoxUp([&](QMessageBox& box) {
        owned = box.parentWidget() == owner;
        delete owner; // the box goes with it, while its loop runs
    });
    FxQtMessageBoxHost().showMessage("Cannot open COM200 port.", "Communication Error", kMbIconInformation);
    EXPECT_TRUE(owned);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace kq
