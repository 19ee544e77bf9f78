// Begin, end, containment and text extraction of a selection.
#include "editor/engine/CEdtFCState.h"

#include "editor/engine/UndoAction.h"

namespace kq::edt {

CEdtNPosition CEdtFCState::GetBegin() const {
    if (IsEmpty())
        return m_caret;
    return m_caret.CompareNPosition(m_anchor) < 0 ? m_caret : m_anchor;
}

CEdtNPosition CEdtFCState::GetEnd() const {
    if (IsEmpty())
        return m_caret;
    return m_caret.CompareNPosition(m_anchor) < 0 ? m_anchor : m_caret;
}

int CEdtFCState::Contains(const CEdtNPosition& pos) const {
    if (IsEmpty())
        return 0;
    return GetBegin().CompareNPosition(pos) <= 0 && pos.CompareNPosition(GetEnd()) < 0 ? 1 : 0;
}

int CEdtFCState::ExtractText(const CEdtGXJChar& text, CEdtHGXJChar& fragment) const {
    fragment.RemoveGXJChar();
    const CEdtNPosition b = GetBegin();
    const CEdtNPosition e = GetEnd();
    int position = -1;
    if (b.m_line == e.m_line) {
        if (e.m_char <= b.m_char)
            return 0;
        const CEdtXJChar* line = text.XJCIndexToXJChar_(b.m_line);
        if (!line)
            return 0;
        fragment.AddTLine(position, line->CellsPart(b.m_char, e.m_char - b.m_char));
        return 1;
    }
    const CEdtXJChar* first = text.XJCIndexToXJChar_(b.m_line);
    const CEdtXJChar* last = text.XJCIndexToXJChar_(e.m_line);
    if (!first || !last)
        return 0;
    fragment.AddTLine(position, first->CellsPart(b.m_char));
    for (int i = b.m_line + 1; i < e.m_line; ++i)
        fragment.AddTLine(position, text.XJCIndexToXJChar_(i)->Cells());
    fragment.AddTLine(position, last->CellsPart(0, std::max(0, e.m_char)));
    return 1;
}

} // namespace kq::edt
