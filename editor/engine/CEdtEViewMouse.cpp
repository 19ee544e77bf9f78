// The view's mouse: the click, the drag, the double click and the wheel.
#include "editor/engine/CEdtEView.h"

#include "editor/engine/WordPicking.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace kq::edt {

// Turns mouse input into caret, selection and scroll changes. A left press puts caret and anchor
// on the same position and sets m_dragging; moves with the button held then carry only the caret,
// so the selection spans from the anchor to it. The release clears the flag, which the timer's
// auto-scroll also reads before extending the drag through AsMFCDrag_. Right button events are
// handed to the context menu handlers.
void CEdtEView::onLeftDown(const QPoint& point) {
    m_helpShown = 0;
    DestroyHelpTip();
    CloseSuggestPopup();
    m_imeEcho.Forget();
    m_lastImeResult.clear();
    FinishComposition();
    if (!m_caretShown)
        CreateEditCaret();
    // Read before the caret and anchor change, since it decides below whether an old highlight
    // must be painted over.
    const bool wasEmpty = IsEmpty();
    setFocus();
    const CEdtNPosition pos = ClientToPosition(point);
    // Leaving a line with an edit time pending clears that time and redraws the line left. This
    // must come before m_caret is overwritten, because the old line number is needed.
    if (pos.m_line != m_caret.m_line && wasEmpty && m_lastEditTime) {
        m_lastEditTime = 0;
        EVDrawTLines(m_caret.m_line, m_caret.m_line, 1, 0, nullptr);
    }
    m_caret = pos;
    ICMove_(1, 1, kScrollNone, 0, 0);
    m_anchor = pos;
    if (!wasEmpty)
        EVDrawAll();
    m_dragging = 1;
}

void CEdtEView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        onLeftDown(event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        onRightDown(event->position().toPoint());
}

void CEdtEView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_dragging = 0;
    else if (event->button() == Qt::RightButton)
        onRightUp(event->position().toPoint());
}

void CEdtEView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_isMain || m_composing)
        return;
    if (event->buttons() & Qt::LeftButton) {
        const CEdtNPosition pos = ClientToPosition(event->position().toPoint());
        // Movement that stays on the same text position causes no further drag step or redraw.
        if (!m_hasLastMouse || !(pos == m_lastMouse))
            AsMFCDrag_(pos, 0);
        m_lastMouse = pos;
        m_hasLastMouse = true;
    }
}

void CEdtEView::AsMFCDrag_(const CEdtNPosition& position, int redrawAll) {
    const CEdtNPosition before = m_caretAtLastPaint.m_line >= 0 ? m_caretAtLastPaint : position;
    m_caret = position;
    // The scroll state is noted before ICMove_ so that IsDSCRPosChanged can tell whether the move
    // needs a scroll.
    InitDSCRPos();
    ICMove_(1, 1, kScrollDeferred, 0, 0);
    if (IsDSCRPosChanged() || redrawAll) {
        ScrollToDeferred();
        EVDrawAll();
    } else {
        // Without a scroll, only the span between the new and the last painted caret line is
        // redrawn, such as 15 and 12 after a drag up or down between them.
        EVDrawTLines(position.m_line, before.m_line, 0, 0, nullptr);
    }
}

void CEdtEView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The word is picked into a copy of the selection state, so the view's own caret and anchor
    // change only afterwards.
    CEdtFCState picked = *this;
    NPositionAroundToWord(*this, ClientToPosition(event->position().toPoint(), 0), &picked, nullptr);
    m_caret = picked.m_caret;
    m_anchor = picked.m_anchor;
    ICMove_(1, 1, kScrollNone, 0, 0);
    EVDrawAll();
}

void CEdtEView::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (!m_isMain)
        return;
    HideHelpTip();
    // A positive delta scrolls towards the top: at offset 300 a delta of 120 asks for 180.
    ScrollToPosition(ScrollX(), ScrollY() - event->angleDelta().y());
}

bool CEdtEView::viewportEvent(QEvent* event) {
    // The wheel goes to the view's own handler only (the preview ignores it).
    if (event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace kq::edt
