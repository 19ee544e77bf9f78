// Lines and text lines of the printout on the printer; a failing printer leaves every call empty.
#include "ide/ladder/qt/QtPrintSurface.h"

#include "platform/CodePage.h"

#include <QFontMetricsF>
#include <QPrinter>

namespace kq::ladder {

namespace {
// Stands for the printer while the job only reports a missing END.
class NullSurface : public PrintSurface {
public:
    void setFontSize(double) override {}
    void setPosition(double, double) override {}
    void printLine(std::string_view) override {}
    void line(double, double, double, double) override {}
    void setLineWidth(int) override {}
    void newPage() override {}
    void endDocument() override {}
};
} // namespace

QtPrintSurface::QtPrintSurface(QPrinter& printer) : printer_(printer) {
    if (painter_.begin(&printer_)) {
        scale_ = printer_.resolution() / 1440.0;
        font_ = painter_.font();
        // The painter passes a pen on to the printer only when it differs from the one it holds,
        // and it begins with one equal to the thin pen: the lines before the first thick one would
        // come out in the printer's own default, a hairline. With no pen here, the first line's
        // pen differs and reaches the printer.
        painter_.setPen(Qt::NoPen);
    }
}

QtPrintSurface::~QtPrintSurface() {
    if (painter_.isActive())
        painter_.end();
}

void QtPrintSurface::setFontSize(double points) {
    font_.setPointSizeF(points);
    if (active())
        painter_.setFont(font_);
}

void QtPrintSurface::setPosition(double x, double y) {
    x_ = x;
    y_ = y;
}

void QtPrintSurface::printLine(std::string_view ansi) {
    if (!active())
        return;
    const QFontMetricsF metrics(font_, &printer_);
    painter_.setPen(QPen(Qt::black));
    painter_.drawText(QPointF(dev(x_), dev(y_) + metrics.ascent()),
                      QString::fromStdString(platform::toUtf8(ansi)));
    x_ = 0;
    y_ += metrics.height() / scale_;
}

void QtPrintSurface::line(double x1, double y1, double x2, double y2) {
    if (!active())
        return;
    painter_.setPen(QPen(Qt::black, width_));
    painter_.drawLine(QPointF(dev(x1), dev(y1)), QPointF(dev(x2), dev(y2)));
}

void QtPrintSurface::setLineWidth(int width) {
    width_ = width;
}

void QtPrintSurface::newPage() {
    if (active())
        printer_.newPage();
}

void QtPrintSurface::endDocument() {
    if (active())
        painter_.end();
}

bool printLadder(const PrintJob& job, QPrinter& printer, LadderHost& host) {
    // The END check comes before the printer is touched.
    const LadderEnd end = searchLadderEnd(job.grid);
    if (end.anyElement && end.endRow < 0) {
        NullSurface none;
        PrintLadder(job, none, host);
        return true;
    }
    QtPrintSurface surface(printer);
    const bool started = surface.active();
    PrintLadder(job, surface, host);
    return started;
}

} // namespace kq::ladder
