// A print job: prepare (with or without the print dialog), then print the chosen range of pages
// through the derived job's page renderer.
#pragma once

#include <functional>
#include <string>

class QPainter;
class QPrinter;

namespace kq::qnt {

class CFxPrintJob {
public:
    explicit CFxPrintJob(std::string documentName) : m_documentName(std::move(documentName)) {}
    virtual ~CFxPrintJob() = default;

    // Prepare with the dialog, then the loop.
    virtual bool Print(QPrinter& printer);
    // Prints pages m_fromPage .. m_toPage; false when printing could not start.
    virtual bool Run(QPrinter& printer);
    virtual bool PrintWithoutDialog(QPrinter& printer);
    virtual void PrintPage(QPainter& painter, QPrinter& printer, int page) = 0;
    virtual void BeginPrinting() {}
    virtual void EndPrinting() {}
    virtual bool Prepare(QPrinter& printer, bool askUser) = 0;

    // The print dialog with its page range set from the page count; false when cancelled.
    bool ShowPrintDialog(QPrinter& printer);

    // Asks the user (the system's print dialog unless replaced); false cancels.
    std::function<bool(QPrinter&, int pageCount)> m_printDialog;
    int m_pageCount = 0;
    int m_fromPage = 1;
    int m_toPage = 1;

protected:
    std::string m_documentName;
};

} // namespace kq::qnt
