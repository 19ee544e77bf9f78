// Pagination and drawing of the printed text.
#include "editor/richengine/CQntPrintJob.h"

#include "editor/engine/CEdtPrompts.h"
#include "editor/richengine/CQntRichEditCtrl.h"
#include "editor/richengine/RichEditUtil.h"
#include "framework/qt/FxQtText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace kq::qnt {

namespace {

// Breaks the rich edit's lines into printer pages and draws one page at a time. Prepare must
// succeed before OnPrint: it fills m_pages through Paginate, and OnPrint looks up there which
// lines a page holds. Geometry, LineText, the font and these flags serve both the measuring and
// the drawing, so a change to one side alone would make lines overrun the page or leave gaps.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere;

} // namespace

CQntPrintJob::CQntPrintJob(CQntRichEditCtrl* source, int fontSize, const std::string& fontFace, int tabSize,
                           edt::CEdtPrompts& prompts)
    : m_source(source), m_fontSize(fontSize > 0 ? fontSize : 9), m_fontFace(fontFace), m_tabSize(tabSize),
      m_prompts(prompts) {
    m_title = "Source";
}

void CQntPrintJob::Fail(const char* text) {
    m_prompts.Message(text, "Print failure");
}

// The gap is a twentieth of the page width, and the bottom margin is one and a half gaps to leave
// room for the page number. A page of 1000 by 1400 has gap 50 and text from (50, 50) to (949,
// 1324), while the number's strip starts at 1349.
void CQntPrintJob::Geometry(QPrinter& printer, QRect& page, QRect& text, int& gap) const {
    page = QRect(0, 0, printer.width(), printer.height());
    gap = page.width() / 20;
    text = QRect(QPoint(page.left() + gap, page.top() + gap),
                 QPoint(page.right() - gap, page.bottom() - static_cast<int>(1.5 * gap)));
}

// Each tab becomes a fixed m_tabSize blanks, whatever its column: with 4, "a\tb" has four blanks
// between the letters. A negative size counts as 0.
QString CQntPrintJob::LineText(int line) const {
    std::string text;
    FxRichEditGetLineText(*m_source, line, text);
    std::string out;
    for (char c : text) {
        if (c == '\t')
            out.append(static_cast<std::size_t>(std::max(0, m_tabSize)), ' ');
        else
            out.push_back(c);
    }
    return FxToQString(out);
}

void CQntPrintJob::Paginate(QPrinter& printer) {
    QRect page, text;
    int gap = 0;
    Geometry(printer, page, text, gap);
    const QFont font(FxToQString(m_fontFace), m_fontSize);
    const QFontMetrics fm(font, &printer);
    m_source->SetRedraw(false);
    m_pages = PaginateLines(m_source->GetLineCount(), text.top(), text.bottom(), [&](int line) {
        // Measured in a rectangle of the text's width but with ample height, so a long line
        // reports all its wrapped rows.
        const QRect used =
            fm.boundingRect(QRect(text.left(), 0, text.width(), 1 << 24), kTextFlags, LineText(line));
        // An empty line has no height of its own but still takes one row.
        return std::max(used.height(), fm.height());
    });
    m_source->SetRedraw(true);
}

bool CQntPrintJob::Prepare(QPrinter& printer) {
    if (!printer.isValid()) {
        Fail("Cannot find default printer.");
        return false;
    }
    if (printer.width() <= 0 || printer.height() <= 0) {
        Fail("Cannot create print environment.");
        return false;
    }
    // The dialog needs a page count to offer, so the pages are computed once before it opens.
    Paginate(printer);
    if (!m_prompts.PrintDialog(printer, 1, m_pages.pageCount))
        return false;
    // The user may have chosen another printer or paper: the pages follow it.
    Paginate(printer);
    m_minPage = 1;
    m_maxPage = m_pages.pageCount;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // The chosen range is kept within the pages there are: of 5 pages, 3 to 9 prints 3 to 5,
        // and an end before the start prints the start page alone.
        m_minPage = std::clamp(printer.fromPage(), 1, m_pages.pageCount);
        m_maxPage = std::clamp(printer.toPage(), m_minPage, m_pages.pageCount);
    }
    return true;
}

void CQntPrintJob::OnPrint(QPainter& painter, QPrinter& printer, int page) {
    if (m_pages.linesPerPage.empty() || m_pages.firstLinePerPage.empty() ||
        page > static_cast<int>(m_pages.linesPerPage.size())) {
        Fail("Internal print error");
        return;
    }
    QRect pageRect, text;
    int gap = 0;
    Geometry(printer, pageRect, text, gap);
    const QFont old = painter.font();
    painter.setFont(QFont(FxToQString(m_fontFace), m_fontSize));
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(Qt::black);
    painter.setClipRect(text);
    // Pages count from 1, the vectors from 0.
    int line = m_pages.firstLinePerPage[static_cast<std::size_t>(page - 1)];
    const int count = m_pages.linesPerPage[static_cast<std::size_t>(page - 1)];
    int y = text.top();
    const QFontMetrics fm(painter.font(), &printer);
    for (int drawn = 0; drawn < count; ++drawn, ++line) {
        QRect used;
        painter.drawText(QRect(text.left(), y, text.width(), std::max(1, text.bottom() - y)), kTextFlags,
                         LineText(line), &used);
        // The same step as in Paginate, so the lines end where the pagination expected.
        y += std::max(used.height(), fm.height());
    }
    // The page number lies below the text rectangle and would be clipped away.
    painter.setClipping(false);
    painter.setFont(QFont("Courier New", 9));
    painter.drawText(QRect(pageRect.left(), pageRect.bottom() - gap, pageRect.width(), gap),
                     Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString("- Page %1 -").arg(page));
    painter.setFont(old);
}

} // namespace kq::qnt
