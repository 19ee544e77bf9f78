// Where the navigation keys put the caret and the anchor.
#include "editor/engine/CaretNavigation.h"

#include "editor/engine/CEdtEViewCore.h"
#include "editor/engine/VirtualKeys.h"

namespace kq::edt {

// Turns a navigation key into a new caret position and decides whether the anchor survives. Left
// or Right without Shift on a selection collapses it at once; the other moves set the caret first
// and drop the anchor last, unless Shift is held. Up and Down find their character from the view's
// remembered x, which is read here but not updated, so a run of them keeps its column across short
// lines.
int CharacterUnderX(const CEdtEViewCore& view, int line, int x) {
    const CEdtXJChar* l = line >= 0 ? view.XJCIndexToXJChar_(line) : nullptr;
    return l ? l->SBVRxToJCIndex_(view.Options(), x, 0, nullptr) : 0;
}

void ChangeFCNPositions(CEdtEViewCore& view, int key, bool shift, bool ctrl) {
    const bool selected = !view.IsEmpty();
    const CEdtNPosition start = view.GetBegin();
    const CEdtNPosition end = view.GetEnd();
    CEdtNPosition& caret = view.m_caret;
    // The caret lands on the selection's edge without a further step: with characters 3 to 7
    // selected, Left gives 3 and Right gives 7.
    if (selected && !shift && (key == VK_LEFT || key == VK_RIGHT)) {
        caret = key == VK_LEFT ? start : end;
        view.ClearAnchor();
        return;
    }
    const int lastLine = view.GetLineCount() - 1;
    const CEdtXJChar* line = caret.m_line >= 0 ? view.XJCIndexToXJChar_(caret.m_line) : nullptr;
    switch (key) {
    case VK_LEFT:
        if (!line)
            caret.SetNPosition(0, 0);
        else if (caret.m_char > 0)
            --caret.m_char;
        else if (caret.m_line > 0)
            caret.SetNPosition(caret.m_line - 1, view.XJCIndexToJCCount_(caret.m_line - 1, 0));
        break;
    case VK_RIGHT:
        if (!line)
            caret.SetNPosition(0, 0);
        else if (caret.m_char < line->GetCount())
            ++caret.m_char;
        else if (caret.m_line < lastLine)
            caret.SetNPosition(caret.m_line + 1, 0);
        break;
    case VK_UP: {
        // Without Shift the move counts from the selection's first line, even when the caret
        // stands at its end.
        const int from = shift ? caret.m_line : start.m_line;
        if (from > 0)
            caret.SetNPosition(from - 1, CharacterUnderX(view, from - 1, view.m_rememberedX));
        break;
    }
    case VK_DOWN: {
        const int from = shift ? caret.m_line : end.m_line;
        if (from >= 0 && from < lastLine)
            caret.SetNPosition(from + 1, CharacterUnderX(view, from + 1, view.m_rememberedX));
        break;
    }
    case VK_HOME: {
        if (ctrl) {
            caret.SetNPosition(0, 0);
            break;
        }
        const int lineOfStart = selected ? start.m_line : caret.m_line;
        const int blanks = view.XJCIndexToFSACount(lineOfStart, 1);
        if (selected && !shift)
            caret.m_line = start.m_line;
        // With 4 blanks, a caret at 10 goes to 4, and one at 4 or less goes to 0.
        caret.m_char = caret.m_char <= blanks ? 0 : blanks;
        break;
    }
    case VK_END:
        // An empty text has lastLine -1, so the line is clamped to 0.
        if (ctrl)
            caret.m_line = lastLine < 0 ? 0 : lastLine;
        else if (selected && !shift)
            caret.m_line = end.m_line;
        caret.m_char = view.XJCIndexToJCCount_(caret.m_line, 0);
        break;
    default:
        return;
    }
    if (!shift)
        view.ClearAnchor();
}

} // namespace kq::edt
