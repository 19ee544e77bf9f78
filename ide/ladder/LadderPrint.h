// The ladder printout: rows 0 to the END row with numbers, rails, symbols, texts and alias names,
// page footers and a closing line, on a printer reached through PrintSurface.
#pragma once

#include "ide/ladder/AliasAccess.h"
#include "ide/ladder/LadderGrid.h"
#include "ide/ladder/LadderHost.h"

#include <string>
#include <string_view>

namespace kq::ladder {

// The printer object: twips from the page's top-left corner; a printed text line has its
// top-left corner at the current position and leaves the position at x = 0, one line lower.
// Failures are the surface's own to swallow: the job goes on.
class PrintSurface {
public:
    virtual ~PrintSurface() = default;
    virtual void setFontSize(double points) = 0;
    virtual void setPosition(double x, double y) = 0;
    virtual void printLine(std::string_view ansi) = 0;
    virtual void line(double x1, double y1, double x2, double y2) = 0;
    virtual void setLineWidth(int width) = 0;
    virtual void newPage() = 0;
    virtual void endDocument() = 0;
};

// The maker's notice at the end of the closing line.
inline constexpr const char* kPrintNotice = "[Printed by Keldar Studio for Linux]";

struct PrintJob {
    const LadderGrid& grid;
    LadderViewState& view; // its unit and cell size are lent to the job and restored
    const AliasLookup& aliases;
    const ProductTexts& product;
    std::string projectPath; // in the disk's form
};

// Prints the ladder, or shows "END Command Not Found !" (through the host) when the ladder has
// cells but no END cell; then nothing is printed.
void PrintLadder(const PrintJob& job, PrintSurface& printer, LadderHost& host);

// " Page  n      " + title + "   " + path.
std::string printFooter(int page, const std::string& title, const std::string& path);

} // namespace kq::ladder
