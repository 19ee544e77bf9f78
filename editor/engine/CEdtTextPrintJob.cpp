// Laying out and printing the editor text.
#include "editor/engine/CEdtTextPrintJob.h"

#include "editor/engine/CEdtEViewCore.h"
#include "editor/engine/CEdtPrompts.h"
#include "platform/CodePage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>

namespace kq::edt {

namespace {

// Points converted to pixels at the screen's resolution, as the printed font sizes are meant.
QFont courier(int points) {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // At 96 dpi, 12 points become 12 * 96 / 72 = 16 pixels. The lower limit of 1 is there because
    // QFont does not take a pixel size of 0.
    f.setPixelSize(std::max(1, static_cast<int>(points * dpi / 72.0)));
    return f;
}

// Both rectangles are in the printer's device pixels. Layout and drawing must use the same ones,
// or the stored page breaks no longer match what is drawn.
struct PageGeometry {
    QRect page;
    QRect text;
};

// The left and top margins are a twentieth of the page, the right and bottom ones a fifteenth. A
// page of 4800 by 6600 gives a text area from (240, 330) to (4480, 6160), which leaves the larger
// strip at the bottom for the page number.
PageGeometry geometry(QPrinter& printer) {
    const QRect page(0, 0, printer.width(), printer.height());
    const int w = page.width();
    const int h = page.height();
    return {page, QRect(QPoint(w / 20, h / 20), QPoint(w - w / 15, h - h / 15))};
}

} // namespace

QString CEdtTextPrintJob::PrintedLine(const std::string& line, int tabSize) {
    std::string out;
    for (char c : line) {
        if (c == '\t')
            out.append(static_cast<std::size_t>(std::max(0, tabSize)), ' ');
        else
            out.push_back(c);
    }
    // The single blank gives an empty line the height of a text line, in the layout as well as in
    // the drawing.
    if (out.empty())
        out = " ";
    return QString::fromUtf8(platform::toUtf8(out));
}

CEdtTextPrintJob::CEdtTextPrintJob(const CEdtEViewCore& view, CEdtPrompts& prompts)
    : m_view(view), m_prompts(prompts) {}

// Mode 1 only measures: it fills m_pageLineCounts and m_pageFirstLines and sets the page range.
// Any other mode reads those two lists to find the lines of one page, so a layout has to come
// first. Both modes share the geometry, font, tab size, flags and line gap; a change to one of
// these for a single mode would move the lines away from their page breaks.
void CEdtTextPrintJob::RenderText(QPainter& painter, QPrinter& printer, int mode, int page) {
    const PageGeometry g = geometry(printer);
    if (mode == 1) {
        m_pageLineCounts.clear();
        m_pageFirstLines.clear();
    } else if (m_pageLineCounts.empty() || m_pageFirstLines.empty()) {
        m_prompts.Message("Internal print error", "Print failure");
        return;
    }
    const int w = g.page.width();
    // The font follows the page width, not the resolution: a width of 4800 asks for courier(60),
    // which is 80 pixels on a 96 dpi screen.
    const QFont textFont = courier(w / 80);
    painter.save();
    painter.setFont(textFont);
    painter.setBackgroundMode(Qt::TransparentMode);
    const int tabSize = m_view.Options().GetInt(kOptTabSize, 3);
    const int flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
    if (mode == 1) {
        int pageNo = 1;
        int y = g.text.top();
        int onPage = 0;
        m_pageFirstLines.push_back(0);
        for (int i = 0; i < m_view.GetLineCount(); ++i) {
            std::string text;
            m_view.GetTLText(i, text);
            const QRect r = painter.boundingRect(QRect(g.text.left(), y, g.text.width(), g.text.bottom() - y),
                                                 flags, PrintedLine(text, tabSize));
            const int next = y + r.height() + 3;
            // onPage is 0 only before the first line of the text. Without that test, a first line
            // taller than the page would record a first page of 0 lines.
            if (next > g.text.bottom() && onPage > 0) {
                // The line does not fit: it opens the next page.
                m_pageLineCounts.push_back(onPage);
                m_pageFirstLines.push_back(i);
                ++pageNo;
                onPage = 0;
                y = g.text.top();
                // The first measurement used what was left of the old page, so the height is taken
                // again from the top of the new one.
                const QRect again =
                    painter.boundingRect(QRect(g.text.left(), y, g.text.width(), g.text.height()), flags,
                                         PrintedLine(text, tabSize));
                y += again.height() + 3;
                ++onPage;
                continue;
            }
            y = next;
            ++onPage;
        }
        // Closes the last page, so that both lists have pageNo entries. A text without lines still
        // gives one page, with a count of 0.
        m_pageLineCounts.push_back(onPage);
        m_minPage = 1;
        m_maxPage = pageNo;
    } else {
        // Pages count from 1 and the lists from 0. A page outside the layout draws nothing, not
        // even the footer.
        const int index = page - 1;
        if (index < 0 || index >= static_cast<int>(m_pageLineCounts.size())) {
            painter.restore();
            return;
        }
        int y = g.text.top();
        const int first = m_pageFirstLines[static_cast<std::size_t>(index)];
        const int count = m_pageLineCounts[static_cast<std::size_t>(index)];
        for (int i = first; i < first + count; ++i) {
            std::string text;
            m_view.GetTLText(i, text);
            QRect drawn;
            painter.drawText(QRect(g.text.left(), y, g.text.width(), g.text.bottom() - y), flags,
                             PrintedLine(text, tabSize), &drawn);
            // The advance must equal the one of the layout: the height of the wrapped line plus 3.
            y += drawn.height() + 3;
        }
        painter.setFont(courier(w / 90));
        // The footer is centred in the strip under the text area. With a height of 6600 and a text
        // bottom of 6160, it starts at 6163 and is 437 high.
        painter.drawText(QRect(0, g.text.bottom() + 3, w, g.page.height() - g.text.bottom() - 3),
                         Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("- Page %1 -").arg(page));
    }
    painter.restore();
}

bool CEdtTextPrintJob::OnPreparePrinting(QPrinter& printer) {
    if (!printer.isValid()) {
        m_prompts.Message("Cannot find default printer.", "Print failure");
        return false;
    }
    {
        // The layout measures on an image of the printer's resolution: opening a painter on the
        // printer itself would start the document before the user has confirmed it.
        QImage probe(1, 1, QImage::Format_RGB32);
        // Converts dots per inch to dots per metre: 600 / 0.0254 gives 23622.
        probe.setDotsPerMeterX(static_cast<int>(printer.resolution() / 0.0254));
        probe.setDotsPerMeterY(static_cast<int>(printer.resolution() / 0.0254));
        QPainter painter;
        if (!painter.begin(&probe)) {
            m_prompts.Message("Cannot create print environment.", "Print failure");
            return false;
        }
        // The page argument is not used in mode 1. The call sets m_minPage and m_maxPage, which
        // the print dialog receives below.
        RenderText(painter, printer, 1, 0);
    }
    if (m_minPage > m_maxPage)
        m_maxPage = m_minPage;
    return m_prompts.PrintDialog(printer, m_minPage, m_maxPage);
}

// Relies on the lists that OnPreparePrinting filled; with empty lists, RenderText shows its error
// message for each page that Run asks for.
void CEdtTextPrintJob::OnPrint(QPainter& painter, QPrinter& printer, int page) {
    RenderText(painter, printer, 2, page);
}

std::string CFxPrintJob::StartFailureText(const QPrinter& printer) {
    const QString file = printer.outputFileName();
    const std::string where =
        file.isEmpty() ? "The printer \"" + platform::fromUtf8(printer.printerName().toStdString()) +
                             "\" does not accept the document."
                       : "The file \"" + platform::fromUtf8(file.toStdString()) + "\" cannot be written.";
    return "Could not start print job.\n" + where;
}

// A bound of 0 or less stands for that end of the range. With pages 1 to 5, from 0 to 9 prints 1
// to 5, and from 4 to 2 prints 4, 3, 2. The clamp needs m_minPage <= m_maxPage.
bool CFxPrintJob::Run(QPrinter& printer, int from, int to) {
    printer.setDocName(QString::fromUtf8(platform::toUtf8(m_title)));
    const int first = std::clamp(from <= 0 ? m_minPage : from, m_minPage, m_maxPage);
    const int last = std::clamp(to <= 0 ? m_maxPage : to, m_minPage, m_maxPage);
    QPainter painter;
    // The flag tells a document that never started from a failed page change further down, as both
    // return false.
    m_startFailed = !painter.begin(&printer);
    if (m_startFailed)
        return false;
    const int step = last < first ? -1 : 1;
    // The end is tested after printing, so that first == last prints one page and no new page is
    // opened after the last.
    for (int page = first;; page += step) {
        painter.save();
        OnPrint(painter, printer, page);
        painter.restore();
        if (page == last)
            break;
        if (!printer.newPage()) {
            painter.end();
            return false;
        }
    }
    painter.end();
    return true;
}

} // namespace kq::edt
