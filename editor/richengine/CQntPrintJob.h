// Printing the text of the rich edit: lines in one font, tabs as blanks, word wrap within the
// page, and "- Page n -" at the bottom of each page.
#pragma once

#include "editor/engine/CEdtTextPrintJob.h"
#include "editor/richengine/PrintPagination.h"

#include <QRect>

#include <string>

namespace kq::edt {
class CEdtPrompts;
}

namespace kq::qnt {

class CQntRichEditCtrl;

class CQntPrintJob : public edt::CFxPrintJob {
public:
    CQntPrintJob(CQntRichEditCtrl* source, int fontSize, const std::string& fontFace, int tabSize,
                 edt::CEdtPrompts& prompts);

    // Paginates on the printer, asks the user through the print dialog and paginates again on
    // what was chosen; false on a printer failure or when cancelled. The pages to print are then
    // m_minPage .. m_maxPage.
    bool Prepare(QPrinter& printer);
    void OnPrint(QPainter& painter, QPrinter& printer, int page) override;

    void Paginate(QPrinter& printer);
    const PrintPages& Pages() const { return m_pages; }

private:
    void Geometry(QPrinter& printer, QRect& page, QRect& text, int& gap) const;
    QString LineText(int line) const;
    void Fail(const char* text);

    CQntRichEditCtrl* m_source;
    int m_fontSize;
    std::string m_fontFace;
    int m_tabSize;
    edt::CEdtPrompts& m_prompts;
    PrintPages m_pages;
};

} // namespace kq::qnt
