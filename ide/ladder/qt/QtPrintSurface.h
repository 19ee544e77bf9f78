// The ladder printout on a QPrinter: twips from the printable area's corner to device pixels.
#pragma once

#include "ide/ladder/LadderPrint.h"

#include <QFont>
#include <QPainter>

class QPrinter;

namespace kq::ladder {

class QtPrintSurface : public PrintSurface {
public:
    explicit QtPrintSurface(QPrinter& printer);
    ~QtPrintSurface() override;

    void setFontSize(double points) override;
    void setPosition(double x, double y) override;
    void printLine(std::string_view ansi) override;
    void line(double x1, double y1, double x2, double y2) override;
    void setLineWidth(int width) override;
    void newPage() override;
    void endDocument() override;

    bool active() const { return painter_.isActive(); }

private:
    double dev(double twips) const { return twips * scale_; }

    QPrinter& printer_;
    QPainter painter_;
    QFont font_;
    double scale_ = 1;
    double x_ = 0, y_ = 0;
    int width_ = 1;
};

// Prints the ladder on the printer (LadderCompile.PrintLadder). False when the printer could not
// start the job; the caller tells the user, as nothing came out.
bool printLadder(const PrintJob& job, QPrinter& printer, LadderHost& host);

} // namespace kq::ladder
