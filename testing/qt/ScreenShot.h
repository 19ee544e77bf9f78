// Pictures of windows for tests: render a widget to an image, and write the screen files that a
// person looks at after a test run (build/test/screens/<name>.png).
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <filesystem>

class QWidget;

namespace kq::testing {

// The widget as it would appear on screen, shown and laid out first when it is not yet visible.
QImage renderWidget(QWidget& widget);

// The folder of screen files: beside the build's bin folder, created on first use.
std::filesystem::path screensDir();

// Renders the widget and writes <screensDir>/<name>.png; returns the path written. Throws
// std::runtime_error when the file cannot be written.
std::filesystem::path saveScreen(QWidget& widget, const QString& name);
std::filesystem::path saveScreen(const QImage& image, const QString& name);

// How many pixels of the image (or of a rectangle of it) have exactly this colour.
int countPixels(const QImage& image, const QColor& color);
int countPixels(const QImage& image, const QColor& color, const QRect& area);

// How many pixels lie within `tolerance` of the colour on every channel: for anti-aliased text,
// whose exact shades depend on the fonts a machine happens to have.
int countPixelsNear(const QImage& image, const QColor& color, int tolerance);

} // namespace kq::testing
