// Printing the text of the rich edit: lines in one font, tabs as blanks, word wrap within the
// page, and "- Page n -" at the bottom of each page.
#pragma once

#include "editor/richengine/CFxPrintJob.h"
#include "editor/richengine/PrintPagination.h"

#include <QFont>
#include <QRect>

#include <string>

namespace kq {
class FxMessageBoxHost;
}

namespace kq::qnt {

class CQntRichEditCtrl;

class CQntPrintJob : public CFxPrintJob {
public:
    CQntPrintJob(CQntRichEditCtrl* source, int fontSize, const std::string& fontFace, int tabSize,
                 FxMessageBoxHost& messages);

    bool Prepare(QPrinter& printer, bool askUser) override;
    void PrintPage(QPainter& painter, QPrinter& printer, int page) override;

    // Paginates on the printer's page.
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
    FxMessageBoxHost& m_messages;
    PrintPages m_pages;
};

} // namespace kq::qnt
