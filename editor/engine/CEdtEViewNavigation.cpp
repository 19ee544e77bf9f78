// The view's caret keys: the arrows, Home, End and the page keys, with and without Shift and Ctrl.
#include "editor/engine/CEdtEView.h"

#include "editor/engine/CaretNavigation.h"
#include "editor/engine/VirtualKeys.h"

#include <QCursor>
#include <QScrollBar>

#include <algorithm>

namespace kq::edt {

// Moves the caret for the navigation keys and limits the redraw to what changed. Page keys without
// Ctrl scroll the view and place the caret under the mouse pointer. Ctrl with Up or Down scrolls
// and moves the caret only when its line is no longer fully in view. Other keys go through
// ChangeFCNPositions, after which the deferred scroll state decides between scrolling and
// redrawing a range of lines.
void CEdtEView::NavigateKey(int vk, bool shift, bool ctrl) {
    if ((vk == VK_PRIOR || vk == VK_NEXT) && !ctrl) {
        // Nine tenths of the height keeps some of the old text in sight; a height of 605 gives 544
        // in integer arithmetic.
        const int page = viewport()->height() * 9 / 10;
        const int amount = vk == VK_PRIOR ? -page : page;
        const int oldSy = ScrollY();
        const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
        ScrollToPosition(ScrollX(), oldSy + amount);
        CEdtNPosition pos;
        // The pointer is turned into text coordinates with the requested offset: y 100, old offset
        // 200 and amount 544 give 844.
        SBVRPointToNPosition_(Options(), pointer.x() + ScrollX(), pointer.y() + oldSy + amount, 1, pos);
        m_caret = pos;
        ClearAnchor();
        ICMove_(1, 1, kScrollNow, 0, 0);
        CreateEditCaret();
        EVDrawAll();
        return;
    }
    if ((vk == VK_UP || vk == VK_DOWN) && ctrl && !shift) {
        const int step = Options().m_fontSize;
        ScrollToPosition(ScrollX(), ScrollY() + (vk == VK_UP ? -step : step));
        const bool hadSelection = !IsEmpty();
        ClearAnchor();
        const int h = Options().m_lineHeight;
        const bool below = (m_caret.m_line + 1) * h > ScrollY() + viewport()->height();
        const bool above = m_caret.m_line * h < ScrollY();
        int line = m_caret.m_line;
        if (below && m_caret.m_line != 0)
            line = m_caret.m_line - 1;
        else if (above && m_caret.m_line != GetLineCount() - 1)
            line = m_caret.m_line + 1;
        if (line != m_caret.m_line) {
            // The column comes from the remembered x, not from the old character index, as lines
            // differ in length and character widths.
            m_caret.SetNPosition(line, CharacterUnderX(*this, line, m_rememberedX));
            ICMove_(1, 0, kScrollNone, 0, 0);
        }
        if (hadSelection)
            EVDrawAll();
        return;
    }
    const bool wasEmpty = IsEmpty();
    // The anchor is set before the caret moves, so a new selection starts where the caret stood.
    if (shift && wasEmpty)
        m_anchor = m_caret;
    const CEdtNPosition oldCaret = m_caret;
    const CEdtNPosition oldAnchor = m_anchor;
    ChangeFCNPositions(*this, vk, shift, ctrl);
    InitDSCRPos();
    const bool horizontal = vk == VK_LEFT || vk == VK_RIGHT || vk == VK_HOME || vk == VK_END;
    ICMove_(1, horizontal ? 1 : 0, kScrollDeferred, 0, 0);
    const bool isEmpty = IsEmpty();
    if (wasEmpty && isEmpty && oldCaret.m_line != m_caret.m_line && !IsDSCRPosChanged() && m_lastEditTime) {
        m_lastEditTime = 0;
        EVDrawTLines(oldCaret.m_line, oldCaret.m_line, 1, 0, nullptr);
    }
    if (IsDSCRPosChanged()) {
        ScrollToDeferred();
        return;
    }
    if (wasEmpty && !isEmpty) {
        EVDrawTLines(oldCaret.m_line, m_caret.m_line, 0, 0, nullptr);
    } else if (!wasEmpty && !(oldCaret == m_caret && oldAnchor == m_anchor)) {
        if (isEmpty) {
            const int lo = std::min({oldCaret.m_line, oldAnchor.m_line, m_caret.m_line});
            const int hi = std::max({oldCaret.m_line, oldAnchor.m_line, m_caret.m_line});
            EVDrawTLines(lo, hi, 0, 0, nullptr);
        } else {
            EVDrawTLines(oldCaret.m_line, m_caret.m_line, 0, 0, nullptr);
        }
    }
}

} // namespace kq::edt
