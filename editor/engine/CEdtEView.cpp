// The editing view: construction, the caret update, redraws after edits, scroll extents and the
// painting of the visible rows.
#include "editor/engine/CEdtEView.h"

#include "editor/engine/CEdtPrompts.h"
#include "editor/engine/CEdtQtFonts.h"
#include "editor/engine/CEdtSuggestPopup.h"
#include "editor/engine/CFxToolTipCtrl.h"
#include "editor/engine/EngineServices.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace kq::edt {

// Shows the text of the editing core in a scroll area and keeps scroll ranges, caret and rows in
// step with it. Edits reach KEVDraw as a list of kind codes, which selects the rows for
// EVDrawTLines; that recolours them, updates the caret through ICMove_ and marks them through
// updateRows. The pixels are drawn later, by paintEvent and drawRow. Positions are held in text
// pixels, and the scroll bar values are subtracted to reach the viewport.
CEdtEView::CEdtEView(int isMain, CEdtGOption* options, CEdtGOption* mainOptions, CEdtQtFonts* fonts,
                     EngineServices* engine, QWidget* parent, platform::Clock* clock)
    : QAbstractScrollArea(parent), CEdtEViewCore(isMain, options, mainOptions, nullptr, clock),
      m_fonts(fonts), m_engine(engine), m_tip(new CFxToolTipCtrl) {
    // The core base was built without a target for its callbacks; from here on it calls back into
    // this view.
    SetOps(this);
    setFrameShape(isMain ? QFrame::NoFrame : QFrame::Box);
    setFocusPolicy(isMain ? Qt::StrongFocus : Qt::ClickFocus);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    // Qt no longer clears the background before a paint, so paintEvent has to fill the whole
    // exposed area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, true);
    viewport()->setCursor(Qt::IBeamCursor);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_tip->CreateTip(9, 0);
    m_tip->DestroyTip();
    Reset();
    // The three intervals are 50 milliseconds, 4.5 seconds and 10 minutes; each timer ends in
    // OnTimer with its own identifier.
    m_timerFast.setInterval(50);
    m_timerRecolour.setInterval(4500);
    m_timerBackup.setInterval(600000);
    connect(&m_timerFast, &QTimer::timeout, this, [this] { OnTimer(kTimerFast); });
    connect(&m_timerRecolour, &QTimer::timeout, this, [this] { OnTimer(kTimerRecolour); });
    connect(&m_timerBackup, &QTimer::timeout, this, [this] { OnTimer(kTimerBackup); });
    m_timerFast.start();
    m_timerRecolour.start();
    m_timerBackup.start();
}

CEdtEView::~CEdtEView() {
    // The core base is destroyed after this body, so it must not keep a pointer to a view that is
    // already gone.
    SetOps(nullptr);
    delete m_popup;
    delete m_tip;
}

void CEdtEView::PostToHost(unsigned message) {
    if (m_engine)
        m_engine->PostToHost(message);
}

void CEdtEView::ShowMessage(const std::string& text, const std::string& caption) {
    if (m_engine)
        m_engine->Prompts().Message(text, caption);
}

void CEdtEView::NotifyLoadChanges(const CEdtLoadNotes& notes) {
    if (!notes.Changes() || !m_engine)
        return;
    m_engine->Prompts().Message("Line " + std::to_string(notes.firstCutLine + 1) +
                                    " and others are longer than 2048 characters; they continue on the next "
                                    "line and will be saved as separate lines.",
                                "Load");
}

// Geometry.

int CEdtEView::ScrollX() const {
    return horizontalScrollBar()->value();
}
int CEdtEView::ScrollY() const {
    return verticalScrollBar()->value();
}

void CEdtEView::ScrollToPosition(int x, int y) {
    // QScrollBar also limits a value to its range, so after the text has grown the ranges must be
    // renewed before scrolling to the new part.
    horizontalScrollBar()->setValue(std::max(0, x));
    verticalScrollBar()->setValue(std::max(0, y));
}

void CEdtEView::ScrollToDeferred() {
    if (!IsDSCRPosChanged())
        return;
    // The stored target is cleared after use, so one deferred scroll is carried out once.
    ScrollToPosition(m_dscrX, m_dscrY);
    InitDSCRPos();
}

int CEdtEView::GetETXJCIndex() const {
    const int h = std::max(1, Options().m_lineHeight);
    // The row cut by the top edge counts as visible: scrolled to 40 with rows of 16, the result is
    // 2. For an empty text it is 0, although no such line exists.
    const int first = std::max(0, ScrollY()) / h;
    return std::max(0, std::min(first, GetLineCount() - 1));
}

int CEdtEView::GetEBXJCIndex() const {
    const int h = std::max(1, Options().m_lineHeight);
    // Includes a row that is only partly visible, and also the next one when the edge falls
    // exactly between rows: 400 / 16 gives 25. The limit below keeps it within the text.
    const int last = (ScrollY() + viewport()->height()) / h;
    return std::max(0, std::min(last, GetLineCount() - 1));
}

int CEdtEView::YSBSApply() {
    // The extra 50 pixels leave room under the last line. With 100 lines of 16 the extent is 1650,
    // and a viewport 400 high scrolls from 0 to 1250.
    const int height = Options().m_lineHeight * GetLineCount() + 50;
    const bool changed = height != m_extentH;
    m_extentH = height;
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height()));
    verticalScrollBar()->setSingleStep(std::max(1, Options().m_lineHeight));
    return changed ? 1 : 0;
}

int CEdtEView::XSBSApply_(int keepWidths) {
    int widest = 0;
    for (const auto& line : m_lines) {
        // With keepWidths set, the stored widths are trusted and no line is measured; that suits a
        // resize, where only the viewport changes.
        if (!keepWidths)
            line->m_pixelWidth = line->CalcFPWSum_(Options(), -1);
        widest = std::max(widest, line->m_pixelWidth);
    }
    const int cw = viewport()->width();
    // The extent is never narrower than the viewport. A widest line of 900 in a viewport of 600
    // gives 950, so the bar runs from 0 to 350.
    m_widestLineWidth = std::max(widest + 50, cw);
    const bool changed = m_widestLineWidth != m_extentW;
    m_extentW = m_widestLineWidth;
    horizontalScrollBar()->setRange(0, std::max(0, m_extentW - cw));
    horizontalScrollBar()->setPageStep(std::max(1, cw));
    horizontalScrollBar()->setSingleStep(std::max(1, Options().m_charWidths[32]));
    return changed ? 1 : 0;
}

int CEdtEView::GetScrollOffsetY(int line) const {
    const int h = Options().m_lineHeight;
    const int y = line * h - ScrollY();
    if (y < 0)
        return y;
    return std::max(0, h - viewport()->height() + y);
}

int CEdtEView::GetScrollOffsetX(int x) const {
    // Goes 50 pixels further than needed on either side, so the caret does not stick to the edge.
    // For x = 700, no scroll, font size 9 and width 600, e is 109 and the result 159.
    const int d = x - ScrollX();
    if (d < 0)
        return d - 50;
    const int e = x - ScrollX() + Options().m_fontSize - viewport()->width();
    return e < 1 ? 0 : e + 50;
}

QPoint CEdtEView::GetSNVRealZSWTLPoint(const CEdtNPosition& position) const {
    const CEdtXJChar* line = position.m_line >= 0 ? XJCIndexToXJChar_(position.m_line) : nullptr;
    // A negative or unknown line gives the viewport's origin, so a caller cannot tell that case
    // from a real position there.
    if (!line)
        return {0, 0};
    return {line->CalcFPWSum_(Options(), position.m_char) - ScrollX(),
            position.m_line * Options().m_lineHeight - ScrollY()};
}

CEdtNPosition CEdtEView::ClientToPosition(const QPoint& point, int nearest) const {
    CEdtNPosition pos;
    // The point is moved from viewport to text pixels before the core looks it up.
    SBVRPointToNPosition_(Options(), point.x() + ScrollX(), point.y() + ScrollY(), nearest, pos);
    return pos;
}

// The caret.

QRect CEdtEView::CaretRect() const {
    return QRect(m_caretX - ScrollX(), m_caretY - ScrollY(), m_caretWidth, Options().m_lineHeight);
}

void CEdtEView::CreateEditCaret() {
    m_caretWidth = 2;
    m_caretShown = m_isMain != 0;
    // The old rectangle is marked before it is replaced; otherwise the old caret would stay on
    // screen. The same order is kept in ICMove_.
    viewport()->update(m_caretRect);
    m_caretRect = CaretRect();
    viewport()->update(m_caretRect);
}

void CEdtEView::HideEditCaret() {
    m_caretShown = false;
    viewport()->update(m_caretRect);
}

// Brings everything that depends on the caret up to date: extents first, then the scroll, then the
// drawn caret, and last the host's line notice. The order matters because a scroll is limited by
// the current ranges.
void CEdtEView::ICMove_(int updateCaretPoint, int rememberX, int scrollMode, int recomputeHeight,
                        int recomputeWidth) {
    if (recomputeHeight)
        YSBSApply();
    if (recomputeWidth)
        XSBSApply_(m_caret.m_line);
    if (const CEdtXJChar* line = m_caret.m_line >= 0 ? XJCIndexToXJChar_(m_caret.m_line) : nullptr) {
        const int x = line->CalcFPWSum_(Options(), m_caret.m_char);
        // Callers that pass 0 here, such as EVDrawTLines on its normal path, leave the remembered
        // column as it was.
        if (rememberX)
            m_rememberedX = x;
        if (scrollMode != kScrollNone) {
            const int dy = GetScrollOffsetY(m_caret.m_line);
            const int dx = GetScrollOffsetX(x);
            if (dx != 0 || dy != 0) {
                if (scrollMode == kScrollNow) {
                    ScrollToPosition(ScrollX() + dx, ScrollY() + dy);
                } else {
                    // Only the target is stored; nothing moves until ScrollToDeferred runs, as
                    // KEVDraw does right after this call.
                    m_dscrX = ScrollX() + dx;
                    m_dscrY = ScrollY() + dy;
                }
            }
        }
    }
    if (updateCaretPoint)
        UpdateCaretPoint();
    // Places the drawn caret (the system caret of the view).
    viewport()->update(m_caretRect);
    // CaretRect reads m_caretX and m_caretY, so it is taken only after UpdateCaretPoint has had
    // its turn.
    m_caretRect = CaretRect();
    viewport()->update(m_caretRect);
    // The rest is for a change of line only, so moving within a line sends the host no notice.
    if (m_caret.m_line == m_lastCaretLine)
        return;
    // The line just left is recoloured and redrawn. The call passes updateCaret = 0, which keeps
    // it from coming back into ICMove_ before m_lastCaretLine is set.
    if (IsEmpty() && m_lastCaretLine >= 0 && m_lastCaretLine < GetLineCount())
        EVDrawTLines(m_lastCaretLine, m_lastCaretLine, 1, 0, nullptr);
    PostToHost(WM_EDT_CHANGELINE);
    m_lastCaretLine = m_caret.m_line;
}

// Redraws. Painting itself happens in paintEvent; these mark what must be painted again.

void CEdtEView::updateBar() {
    // Only the main view drives the line-number bar.
    if (m_isMain && m_engine)
        m_engine->UpdateBar();
}

void CEdtEView::updateRows(int from, int to) {
    const int h = Options().m_lineHeight;
    const int first = GetETXJCIndex();
    const int last = GetEBXJCIndex();
    // The range is cut to the visible rows; lines outside it keep their stored width until
    // something measures them again.
    const int lo = std::max(from, first);
    const int hi = std::min(to, last);
    for (int i = lo; i <= hi; ++i)
        if (CEdtXJChar* line = XJCIndexToXJChar_(i))
            line->m_pixelWidth = line->CalcFPWSum_(Options(), -1);
    // Nothing of the range is visible, so neither the rows nor the bar need a redraw.
    if (lo > hi)
        return;
    viewport()->update(QRect(0, lo * h - ScrollY(), viewport()->width(), (hi - lo + 1) * h));
    // Below the last line the background and the bar continue.
    if (hi >= GetLineCount() - 1)
        viewport()->update(
            QRect(0, GetLineCount() * h - ScrollY(), viewport()->width(), viewport()->height()));
    updateBar();
}

void CEdtEView::EVDrawAll() {
    viewport()->update();
    updateBar();
}

void CEdtEView::recolourLine(int index) {
    if (CEdtXJChar* line = index >= 0 ? XJCIndexToXJChar_(index) : nullptr)
        line->RCIAssignXJChar(*this, 1);
}

void CEdtEView::EVDrawTLines(int first, int last, int recolour, int updateCaret,
                             const CEdtFCState* previous) {
    // A negative line means that the range is unknown: the whole view is redrawn, and the caret is
    // scrolled into view at once if asked for.
    if (first < 0 || last < 0) {
        if (updateCaret)
            ICMove_(1, 1, kScrollNow, 0, 0);
        EVDrawAll();
        return;
    }
    const int lo = std::min(first, last);
    const int hi = std::max(first, last);
    bool previousDone = false;
    if (recolour) {
        // Only visible rows are recoloured, so the cost of a long range stays bound to the height
        // of the view.
        const int top = std::max(lo, GetETXJCIndex());
        const int bottom = std::min(hi, GetEBXJCIndex());
        for (int i = top; i <= bottom; ++i) {
            recolourLine(i);
            if (previous && previous->m_caret.m_line == i)
                previousDone = true;
        }
    }
    if (updateCaret)
        ICMove_(1, 0, kScrollNone, 0, 0);
    updateRows(lo, hi);
    // The line the caret was on before the edit may lie outside the range, so it is recoloured and
    // redrawn on its own unless the loop has already met it.
    if (recolour && previous && !previousDone && previous->m_caret.m_line >= 0) {
        recolourLine(previous->m_caret.m_line);
        updateRows(previous->m_caret.m_line, previous->m_caret.m_line);
    }
}

namespace {

// Drops one occurrence of a pattern from the end and then from the start of a kind list.
void dropPattern(std::string& list, const std::string& pattern) {
    // Removing "100/200" turns "201/100/200" into "201". A list equal to the pattern is kept,
    // because nothing would be left to choose the redraw by.
    const std::string tail = "/" + pattern;
    if (list.size() > pattern.size() && list.size() >= tail.size() &&
        list.compare(list.size() - tail.size(), tail.size(), tail) == 0)
        list.erase(list.size() - tail.size());
    const std::string head = pattern + "/";
    if (list.size() > pattern.size() && list.rfind(head, 0) == 0)
        list.erase(0, head.size());
}

bool startsWith(const std::string& s, const std::string& p) {
    return s.rfind(p, 0) == 0;
}
bool endsWith(const std::string& s, const std::string& p) {
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

} // namespace

// Chooses the smallest redraw that covers an edit. The kinds are compared as text, joined by "/",
// after the neutral pairs at both ends have been dropped.
void CEdtEView::KEVDraw(const std::string& kinds, int applyScroll, const CEdtFCState* previous,
                        int recolourVisible, int updateCaret) {
    if (applyScroll) {
        if (updateCaret) {
            // Renews both extents and stores the scroll, which ScrollToDeferred then carries out.
            // Clearing updateCaret keeps EVDrawTLines below from moving the caret a second time.
            ICMove_(1, 1, kScrollDeferred, 1, 1);
            updateCaret = 0;
        }
        ScrollToDeferred();
        if (recolourVisible)
            for (int i = GetETXJCIndex(); i <= GetEBXJCIndex() && i < GetLineCount(); ++i)
                recolourLine(i);
    }
    std::string list = kinds;
    dropPattern(list, "100/200");
    dropPattern(list, "200/100");
    const int caretLine = m_caret.m_line;
    const int lastLine = GetLineCount() - 1;
    auto range = [&](int from, int recolour) {
        EVDrawTLines(from, lastLine, recolour, updateCaret, previous);
    };
    if (list == "100" || list == "200/100/200" || list == "100/200/100" || list == "200") {
        // These kinds stay within one line, so the caret's line alone is marked and is not
        // recoloured here.
        EVDrawTLines(caretLine, caretLine, 0, updateCaret, previous);
    } else if (list == "200/100") {
        m_deferredColumn = std::max(0, m_caret.m_char - 1);
        EVDrawTLines(caretLine, caretLine, 0, updateCaret, previous);
    } else if (list == "201/100" || list == "202" || list == "201" || list == "202/200" ||
               list == "200/202" || list == "101/201" ||
               (startsWith(list, "200/200") && endsWith(list, "202"))) {
        // Lines below the caret may have moved or changed colour, so the redraw runs from the
        // caret to the end of the text.
        range(caretLine, 1);
    } else if (list == "201/101") {
        // Starts where the selection began before the edit; without a previous state the caret's
        // line has to do.
        range(previous ? previous->GetBegin().m_line : caretLine, 1);
    } else if (list == "202/101" || list == "101" || list == "200/101") {
        range(0, 1);
    } else if (list == "102" || list == "201/102" || list == "100/102" || list == "102/100" ||
               (startsWith(list, "102") && endsWith(list, "100/100"))) {
        range(caretLine - 1, 1);
    } else {
        // A combination not listed above falls back to the whole view, which costs more but misses
        // no row.
        EVDrawAll();
    }
}

// The style is rebuilt first, because caret height, extents and widths are all read from it.
void CEdtEView::ApplyOptions(int apply) {
    if (apply)
        Options().ApplyToStyle();
    CreateEditCaret();
    if (!m_isMain)
        ScrollToPosition(0, 0);
    YSBSApply();
    // Passing 0 measures each line again, since the stored widths may belong to another font or
    // tab size.
    XSBSApply_(0);
    EVDrawAll();
    ICMove_(1, 1, kScrollNone, 0, 0);
}

void CEdtEView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    YSBSApply();
    // The text is unchanged, so the stored widths serve; only the ranges and page steps follow the
    // new size.
    XSBSApply_(1);
}

void CEdtEView::moveEvent(QMoveEvent* event) {
    QAbstractScrollArea::moveEvent(event);
    CloseSuggestPopup();
}

void CEdtEView::scrollContentsBy(int, int) {
    // The tip and the popup belong to a place in the text that has just moved, so both are closed.
    HideHelpTip();
    CloseSuggestPopup();
    viewport()->update();
    updateBar();
    // The caret's rectangle depends on the scroll position. The whole viewport is already marked,
    // so the old one needs no update of its own.
    m_caretRect = CaretRect();
}

// Painting.

void CEdtEView::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    // A new painter starts with its own font. A pointer kept from the last paint would make
    // usePainterFont skip the setFont it needs.
    m_painterFont = nullptr;
    const CEdtDisplayStyle& style = Options();
    const int h = std::max(1, style.m_lineHeight);
    const QRect clip = event->rect();
    const CEdtNPosition selBegin = GetBegin();
    const CEdtNPosition selEnd = GetEnd();
    const int sy = ScrollY();
    const int count = GetLineCount();
    if (count > 0) {
        // Only rows touched by the exposed rectangle are drawn: with a clip from 32 to 47, no
        // scroll and rows of 16, that is row 2 alone.
        const int first = std::max(GetETXJCIndex(), (clip.top() + sy) / h);
        const int last = std::min(GetEBXJCIndex(), (clip.bottom() + sy) / h);
        for (int i = first; i <= last; ++i)
            drawRow(p, i, selBegin, selEnd, clip);
    }
    m_deferredColumn = 0;
    const int yEnd = h * count - sy;
    // The text ends inside the view, so the rest is filled with the background; Qt has not cleared
    // it.
    if (yEnd <= viewport()->height())
        p.fillRect(QRect(0, std::max(0, yEnd), viewport()->width(), viewport()->height()),
                   ToQColor(style.m_backColor));
    // Drawn after the rows, which would otherwise paint over it, and left out while text is being
    // composed.
    if (m_caretShown && !m_composing) {
        m_caretRect = CaretRect();
        const QColor ink = m_editMode == 2 ? QColor(128, 128, 128) : ToQColor(style.m_classColors[0]);
        p.fillRect(m_caretRect, ink);
    }
    m_caretAtLastPaint = m_caret;
    // The main view takes the keyboard focus once, at its first paint; later paints leave the
    // focus where it is.
    if (m_firstPaint) {
        m_firstPaint = 0;
        if (m_isMain)
            setFocus();
    }
}

void CEdtEView::usePainterFont(QPainter& painter, const QFont& font) {
    // Fonts are compared by address, so this works only while callers pass the same lasting font
    // objects, not temporary copies.
    if (m_painterFont == &font)
        return;
    painter.setFont(font);
    m_painterFont = &font;
}

void CEdtEView::drawRow(QPainter& p, int index, const CEdtNPosition& selBegin, const CEdtNPosition& selEnd,
                        const QRect& clip) {
    const CEdtXJChar* line = XJCIndexToXJChar_(index);
    if (!line)
        return;
    const CEdtDisplayStyle& style = Options();
    const CEdtDisplayStyle& mainStyle = MainOptions();
    const int h = style.m_lineHeight;
    const int sx = ScrollX();
    const int y = index * h - ScrollY();
    const int cw = viewport()->width();
    const bool selection = !IsEmpty();
    // For the caret's line during this time, unselected text is drawn in the plain colour of class
    // 0 instead of its class colour.
    const bool deferred = IsTimeRCIAEarly(Now()) && index == m_caret.m_line;
    const bool divider = MainOptions().GetInt(kOptBackgroundScan, 1) &&
                         MainOptions().GetInt(kOptDivider, 1) && line->m_scopeMark == kScopeFirst &&
                         index > 0;
    const QColor back = ToQColor(style.m_backColor);
    const QFontMetrics fm(m_fonts->Normal());
    const int baseline = y + (h - fm.height()) / 2 + fm.ascent();
    int x = 0;
    const int n = line->GetCount();
    // Skip the cells left of the visible area and of the dirty rectangle.
    const int leftEdge = sx + std::max(0, clip.left());
    int i = 0;
    for (; i < n; ++i) {
        const int w = style.GetCellWidth(line->CellAt(i), x);
        // Stops at the first cell that reaches into the exposed area. Widths are still added up
        // for the skipped cells, because a tab's width depends on the x it starts at.
        if (x + w > leftEdge)
            break;
        x += w;
    }
    const int rightLimit = sx + std::min(cw, clip.right() + 1);
    struct Run {
        QString text;
        int x = 0;
        QColor ink;
        bool bold = false;
    } run;
    // Draws the collected characters in one call and empties the run. Their cell backgrounds are
    // filled by then, so no later fill of the same run cuts into the glyphs.
    auto flush = [&] {
        if (run.text.isEmpty())
            return;
        usePainterFont(p, run.bold ? m_fonts->Bold() : m_fonts->Normal());
        p.setPen(run.ink);
        p.drawText(run.x, baseline, run.text);
        run.text.clear();
    };
    for (; i < n && x <= rightLimit; ++i) {
        const EdtCharCell cell = line->CellAt(i);
        const int w = style.GetCellWidth(cell, x);
        const QRect r(x - sx, y, w, h);
        const bool placeholder = cell.lead == 0 && cell.ch == 0;
        const CEdtNPosition pos(index, i);
        const bool selected =
            selection && selBegin.CompareNPosition(pos) <= 0 && pos.CompareNPosition(selEnd) < 0;
        // A class outside the colour table is drawn as class 0, so the arrays below are never read
        // out of bounds.
        const int cls = cell.cls >= 0 && cell.cls < kClassSlots ? cell.cls : 0;
        QColor ink;
        // Placeholder cells stand for text still being composed, which is kept in m_composition
        // and not in the line. The pending run is drawn first, as it ends here.
        if (placeholder && m_compositionStart >= 0) {
            flush();
            const int k = i - m_compositionStart;
            // These two character sets show the composition with a dotted underline, its colour
            // halfway to mid-grey (black 0 becomes 64); the others show it inverted.
            if (style.m_displayCharset == 128 || style.m_displayCharset == 136) {
                p.fillRect(r, back);
                const COLORREF c = style.m_classColors[0];
                p.setPen(
                    QPen(QColor((GetRValue(c) + 128) / 2, (GetGValue(c) + 128) / 2, (GetBValue(c) + 128) / 2),
                         1, Qt::DotLine));
                p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
                ink = ToQColor(style.m_classColors[cls]);
            } else {
                p.fillRect(r, ToQColor(style.m_inverseBack));
                ink = back;
            }
            // Each placeholder takes two bytes: cell k = 1 shows bytes 2 and 3. Cells beyond the
            // composed text stay blank.
            if (k >= 0 && 2 * k + 1 < static_cast<int>(m_composition.size())) {
                usePainterFont(p, m_fonts->Normal());
                p.setPen(ink);
                p.drawText(r.left(), baseline,
                           m_fonts->CellText(static_cast<unsigned char>(m_composition[2 * k]),
                                             static_cast<unsigned char>(m_composition[2 * k + 1])));
            }
        } else {
            if (selected) {
                p.fillRect(r, ToQColor(style.m_selectionBack));
                ink = ToQColor(style.m_selectionText);
            } else {
                p.fillRect(r, back);
                if (divider) {
                    p.setPen(QPen(ToQColor(mainStyle.m_divider), 1, Qt::DotLine));
                    p.drawLine(r.left(), r.top(), r.right(), r.top());
                }
                ink = ToQColor(deferred ? style.m_classColors[0] : style.m_classColors[cls]);
            }
            if (!placeholder && !(cell.lead == 0 && cell.ch == '\t')) {
                const bool bold = style.m_classBold[cls] != 0;
                // Single-byte characters of one look are drawn as one run; a double-byte
                // character is drawn in its own cell, whatever its font's advance.
                if (cell.lead != 0 || run.ink != ink || run.bold != bold)
                    flush();
                if (run.text.isEmpty()) {
                    run.x = r.left();
                    run.ink = ink;
                    run.bold = bold;
                }
                run.text += m_fonts->CellText(cell.lead, cell.ch);
                // With a proportional font each character is drawn on its own, so that it starts
                // at its cell's x and agrees with caret and selection.
                if (cell.lead != 0 || !m_fonts->Monospaced())
                    flush();
            } else {
                // A tab or an empty cell draws no text but ends the run; otherwise the next
                // character would follow directly on the last one.
                flush();
            }
        }
        x += w;
    }
    flush();
    // A selected line break shows as a half-space box after the last character.
    if (i >= n && selection) {
        const CEdtNPosition after(index, n);
        // The line break is the position after the last character. The selection's last line has
        // its end at or before that position, so it gets no box.
        if (selBegin.CompareNPosition(after) <= 0 && after.CompareNPosition(selEnd) < 0) {
            // With a space of 8 pixels the box is 4 wide; x moves on so that the fill below does
            // not cover it.
            const int w = style.m_charWidths[32] / 2;
            p.fillRect(QRect(x - sx, y, w, h), ToQColor(style.m_inverseBack));
            x += w;
        }
    }
    const int textEnd = x - sx;
    if (textEnd <= cw) {
        // Fills the rest of the row up to the right edge, then carries the divider on over the
        // part without text.
        p.fillRect(QRect(textEnd, y, cw - textEnd, h), back);
        if (divider) {
            p.setPen(QPen(ToQColor(mainStyle.m_divider), 1, Qt::DotLine));
            p.drawLine(textEnd, y, cw, y);
        }
    }
}

} // namespace kq::edt
