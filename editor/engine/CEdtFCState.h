// The selection (caret and anchor) and the caret's pixel point.
#pragma once

#include "editor/engine/CEdtNPosition.h"

#include <string>

namespace kq::edt {

// The selected characters are those in [begin, end); an anchor line of -1 means no selection.
class CEdtFCState {
public:
    CEdtFCState() = default;
    CEdtFCState(const CEdtFCState&) = default;
    CEdtFCState& operator=(const CEdtFCState&) = default;
    virtual ~CEdtFCState() = default;

    int IsEmpty() const { return m_anchor.m_line == -1 || m_anchor.IsNPositionSame(m_caret) ? 1 : 0; }
    int IsCaretFirst() const { return m_caret.CompareNPosition(m_anchor) < 0 ? 1 : 0; }
    CEdtNPosition GetBegin() const;
    CEdtNPosition GetEnd() const;
    int Contains(const CEdtNPosition& pos) const;
    void ClearAnchor() { m_anchor.SetNPosition(-1, 0); }
    void Reset() {
        m_anchor.SetNPosition(-1, 0);
        m_caret.SetNPosition(0, 0);
    }
    void CopyFCState(const CEdtFCState& other) { *this = other; }
    std::string GetFCStateExp() const {
        return "i=" + m_caret.GetNPositionExp() + ",f=" + m_anchor.GetNPositionExp();
    }

    CEdtNPosition m_caret;
    CEdtNPosition m_anchor;
    int m_dragging = 0;
};

class CEdtICaretContext {
public:
    virtual ~CEdtICaretContext() = default;
    int m_caretX = 0;
    int m_caretY = 0;
    int m_caretWidth = 2;
};

} // namespace kq::edt
