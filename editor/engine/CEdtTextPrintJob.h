// Printing the editor text: pages laid out on the printer, then printed with a footer of page
// numbers.
#pragma once

#include <QString>

#include <string>
#include <vector>

class QPainter;
class QPrinter;

namespace kq::edt {

class CEdtEViewCore;
class CEdtPrompts;

// A print job: its document title, the pages to print and how one page is drawn.
class CFxPrintJob {
public:
    virtual ~CFxPrintJob() = default;
    // Draws one page (1-based) on a painter of the printer.
    virtual void OnPrint(QPainter& painter, QPrinter& printer, int page) = 0;
    // Prints pages `from` to `to` (descending when to < from), limited to minPage..maxPage.
    // Returns false when the printer could not start the document.
    bool Run(QPrinter& printer, int from, int to);
    // The text of the message that says why a document could not be started on the printer.
    static std::string StartFailureText(const QPrinter& printer);

    // Set by Run when the printer did not start the document.
    bool m_startFailed = false;

    std::string m_title = "senza nome";
    int m_minPage = 1;
    int m_maxPage = 1;
};

class CEdtTextPrintJob : public CFxPrintJob {
public:
    CEdtTextPrintJob(const CEdtEViewCore& view, CEdtPrompts& prompts);
    // Lays the pages out on the printer and asks the user through the print dialog; false when a
    // page cannot be laid out or the user cancels.
    bool OnPreparePrinting(QPrinter& printer);
    void OnPrint(QPainter& painter, QPrinter& printer, int page) override;
    // Mode 1 lays out every page; mode 2 draws one page.
    void RenderText(QPainter& painter, QPrinter& printer, int mode, int page);
    // The text of a line as printed: tabs as tab-size blanks, an empty line as one blank.
    static QString PrintedLine(const std::string& line, int tabSize);

    std::vector<int> m_pageLineCounts;
    std::vector<int> m_pageFirstLines;

private:
    const CEdtEViewCore& m_view;
    CEdtPrompts& m_prompts;
};

} // namespace kq::edt
