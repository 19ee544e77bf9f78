// Rendering widgets to images and writing the screen files of the window tests.
#include "testing/qt/ScreenShot.h"

#include "testing/TempDir.h"

#include <QApplication>
#include <QRect>
#include <QWidget>

#include <cstdlib>
#include <stdexcept>

namespace kq::testing {

// Turns widgets into images, stores them as PNG files and counts their pixels by colour. Saving a
// widget goes through renderWidget and then the image overload of saveScreen, which gets its
// folder from screensDir. The counting functions work on an image already in memory and touch no
// files.
QImage renderWidget(QWidget& widget) {
    if (!widget.isVisible()) {
        widget.show();
        QApplication::processEvents();
    }
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

std::filesystem::path screensDir() {
    // With programs in build/test/bin, the folder is build/test/screens.
    std::filesystem::path dir = binDir().parent_path() / "screens";
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path saveScreen(const QImage& image, const QString& name) {
    std::filesystem::path file = screensDir() / (name.toStdString() + ".png");
    if (!image.save(QString::fromStdString(file.string()), "PNG"))
        throw std::runtime_error("cannot write screen file " + file.string());
    return file;
}

std::filesystem::path saveScreen(QWidget& widget, const QString& name) {
    return saveScreen(renderWidget(widget), name);
}

int countPixels(const QImage& image, const QColor& color, const QRect& area) {
    const QRgb want = color.rgb();
    // Clipping keeps pixel() inside the image. An area wholly outside leaves an empty rectangle,
    // whose bottom lies above its top, so the count is 0.
    const QRect box = area.intersected(image.rect());
    int n = 0;
    // Alpha is forced to opaque on both sides, so only red, green and blue decide a match.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if ((image.pixel(x, y) | 0xff000000u) == (want | 0xff000000u))
                ++n;
    return n;
}

int countPixelsNear(const QImage& image, const QColor& color, int tolerance) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The bounds are inclusive: for a red of 100 and a tolerance of 10, 90 to 110 match.
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - color.red()) <= tolerance &&
                std::abs(qGreen(p) - color.green()) <= tolerance &&
                std::abs(qBlue(p) - color.blue()) <= tolerance)
                ++n;
        }
    return n;
}

int countPixels(const QImage& image, const QColor& color) {
    return countPixels(image, color, image.rect());
}

} // namespace kq::testing
