// The print job's dialog and page loop.
#include "editor/richengine/CFxPrintJob.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace kq::qnt {

// Prints a document in two stages: the derived job's Prepare, which can cancel, then Run, which
// sends pages m_fromPage to m_toPage to PrintPage between BeginPrinting and EndPrinting.
bool CFxPrintJob::Print(QPrinter& printer) {
    return Prepare(printer, true) && Run(printer);
}

bool CFxPrintJob::PrintWithoutDialog(QPrinter& printer) {
    return Prepare(printer, false) && Run(printer);
}

bool CFxPrintJob::ShowPrintDialog(QPrinter& printer) {
    printer.setFromTo(0, 0);
    m_fromPage = 1;
    m_toPage = m_pageCount;
    bool ok = false;
    if (m_printDialog) {
        ok = m_printDialog(printer, m_pageCount);
    } else {
        QPrintDialog dialog(&printer);
        dialog.setMinMax(1, std::max(1, m_pageCount));
        ok = dialog.exec() == QDialog::Accepted;
    }
    if (!ok)
        return false;
    // The range was reset to 0 above, so a value over 0 means that one was chosen. Of 5 pages, a
    // choice of 2 to 9 prints 2 to 5.
    if (printer.fromPage() > 0) {
        m_fromPage = std::max(1, printer.fromPage());
        m_toPage = std::min(m_pageCount, std::max(m_fromPage, printer.toPage()));
    }
    return true;
}

bool CFxPrintJob::Run(QPrinter& printer) {
    printer.setDocName(QString::fromStdString(m_documentName));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    BeginPrinting();
    for (int page = m_fromPage; page <= m_toPage; ++page) {
        // Starting the painter already opens the first page.
        if (page > m_fromPage)
            printer.newPage();
        PrintPage(painter, printer, page);
    }
    EndPrinting();
    painter.end();
    return true;
}

} // namespace kq::qnt
