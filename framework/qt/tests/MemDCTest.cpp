// Off-screen pictures by pixel values: whole copies, missing targets, sizes, the blend and its
// rounding, key colours, and a second Create.
#include "framework/qt/CFxMemDC.h"

#include "framework/qt/FxQtText.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

// Target is a blue image with an active painter. The tests paint into a CFxMemDC through dc(),
// call Present to copy or blend the picture onto a target, and compare single pixels read with
// at(). Present takes its target from the call, or the one stored at construction when the call
// passes null.
struct Target {
    explicit Target(int w = 20, int h = 10, QColor fill = QColor(0, 0, 255))
        : image(w, h, QImage::Format_RGB32) {
        image.fill(fill);
        painter.begin(&image);
    }
    QRgb at(int x, int y) {
        // Ending the painter completes its drawing before the pixel is read; it is begun again so
        // that the next Present has a live target.
        painter.end();
        const QRgb p = image.pixel(x, y);
        painter.begin(&image);
        return p & 0xFFFFFF;
    }
    // The image is declared first so that it outlives the painter working on it.
    QImage image;
    QPainter painter;
};

TEST(MemDC, PresentCopiesTheWholePictureToTheStoredTarget) {
    Target target;
    CFxMemDC mem(4, 3, &target.painter);
    mem.dc().fillRect(0, 0, 4, 3, QColor(200, 100, 0));
    // A width and height that are both zero mean the whole 4 by 3 picture.
    mem.Present(0, 0, 0, 0, 0, 0, nullptr, kFxNoKey, 0, true);
    EXPECT_EQ(target.at(0, 0), 0xC86400u);
    EXPECT_EQ(target.at(3, 2), 0xC86400u);
    EXPECT_EQ(target.at(4, 0), 0x0000FFu);
    EXPECT_EQ(target.at(0, 3), 0x0000FFu);
}

TEST(MemDC, NothingIsDrawnWithoutATargetOrWithOneSideZero) {
    Target target;
    CFxMemDC screen(4, 3, nullptr);
    screen.dc().fillRect(0, 0, 4, 3, Qt::red);
    screen.Present(0, 0, 0, 0, 0, 0, nullptr, kFxNoKey, 0, true);
    EXPECT_EQ(target.at(0, 0), 0x0000FFu);
    // Only the width is zero here, which draws nothing instead of the whole picture.
    screen.Present(0, 0, 0, 0, 0, 5, &target.painter, kFxNoKey, 0, true);
    EXPECT_EQ(target.at(0, 0), 0x0000FFu);
    // A 2 by 2 piece placed at (2, 1) covers x 2 to 3 and y 1 to 2, so (4, 1) stays blue.
    screen.Present(2, 1, 1, 1, 2, 2, &target.painter, kFxNoKey, 0, true);
    EXPECT_EQ(target.at(2, 1), 0xFF0000u);
    EXPECT_EQ(target.at(3, 2), 0xFF0000u);
    EXPECT_EQ(target.at(4, 1), 0x0000FFu);
}

TEST(MemDC, BlendTakesOpacityAsTheBackgroundShareAndTruncates) {
    Target target(4, 1);
    CFxMemDC mem(4, 1, &target.painter);
    mem.dc().fillRect(0, 0, 4, 1, QColor(200, 100, 0));
    mem.dc().fillRect(3, 0, 1, 1, QColor(255, 0, 255));
    mem.Present(0, 0, 0, 0, 0, 0, nullptr, kFxNoKey, 0.5, true);
    // Half of 200 and 100 gives 100 and 50; blue is half of the background's 255, 127.5 cut to
    // 127.
    EXPECT_EQ(target.at(0, 0), qRgb(100, 50, 127) & 0xFFFFFFu);
    // Blue is 127.5 + 127.5 = 255, so the sum is truncated, not each share.
    EXPECT_EQ(target.at(3, 0), qRgb(127, 0, 255) & 0xFFFFFFu); // every pixel changes without a key

    Target keyed(4, 1);
    mem.Present(0, 0, 0, 0, 0, 0, &keyed.painter, 0x00FF00FF, 0.25, true);
    // The background share is 0.25: 200 and 100 times 0.75 give 150 and 75, and 255 times 0.25 is
    // 63.75, cut to 63.
    EXPECT_EQ(keyed.at(0, 0), qRgb(150, 75, 63) & 0xFFFFFFu);
    EXPECT_EQ(keyed.at(3, 0), 0x0000FFu); // the key colour leaves the background
    Target whole(4, 1);
    mem.Present(0, 0, 0, 0, 0, 0, &whole.painter, kFxNoKey, 1.0, true);
    EXPECT_EQ(whole.at(1, 0), 0x0000FFu);
}

TEST(MemDC, KeyColourCopiesLeaveKeyPixelsAlone) {
    CFxMemDC mem(3, 1, nullptr);
    mem.dc().fillRect(0, 0, 3, 1, Qt::green);
    mem.dc().fillRect(1, 0, 1, 1, QColor(255, 0, 255));
    mem.SetDefaultKey(0x00FF00FF);
    // Both values of the last argument must give the same pixels.
    for (bool direct : {true, false}) {
        Target target(5, 1);
        mem.Present(1, 0, 0, 0, 0, 0, &target.painter, kFxDefaultKey, 0, direct);
        // Placed at x = 1, the picture covers 1 to 3; its key pixel falls on 2, which stays blue.
        EXPECT_EQ(target.at(0, 0), 0x0000FFu);
        EXPECT_EQ(target.at(1, 0), 0x00FF00u);
        EXPECT_EQ(target.at(2, 0), 0x0000FFu);
        EXPECT_EQ(target.at(3, 0), 0x00FF00u);
    }
}

TEST(MemDC, ASecondCreateChangesNothing) {
    CFxMemDC mem(4, 3, nullptr);
    mem.dc().fillRect(0, 0, 4, 3, Qt::red);
    mem.Create(10, 10, nullptr);
    EXPECT_EQ(mem.GetWidth(), 4);
    EXPECT_EQ(mem.bitmap().size(), QSize(4, 3));
    EXPECT_EQ(mem.bitmap().pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
}

} // namespace
} // namespace kq
