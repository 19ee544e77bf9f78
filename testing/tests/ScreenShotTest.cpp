// The screen-file helper writes a PNG a person can open, with the widget's own pixels.
#include "testing/qt/ScreenShot.h"

#include <QLabel>
#include <QPalette>
#include <gtest/gtest.h>

using namespace kq::testing;

TEST(ScreenShot, WritesTheWidgetsPixels) {
    QLabel label("Keldar 한국어");
    label.resize(120, 40);
    label.setAutoFillBackground(true);
    QPalette pal = label.palette();
    pal.setColor(QPalette::Window, QColor(10, 200, 30));
    label.setPalette(pal);

    QImage image = renderWidget(label);
    EXPECT_GT(countPixels(image, QColor(10, 200, 30)), image.width() * image.height() / 2);

    auto file = saveScreen(label, "testing_screenshot");
    QImage back(QString::fromStdString(file.string()));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), image.size());
}
