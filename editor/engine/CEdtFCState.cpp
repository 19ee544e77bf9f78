// Begin, end and containment of a selection.
#include "editor/engine/CEdtFCState.h"

namespace kq::edt {

// Orders caret and anchor into begin and end, and tests a position against the range between them.
// An empty selection gives the caret for both ends and contains no position.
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

} // namespace kq::edt
