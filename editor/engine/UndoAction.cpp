// The edit primitive, performing actions, and the undo buffer's add, undo and redo.
#include "editor/engine/UndoAction.h"

#include "editor/engine/CEdtEditContext.h"

namespace kq::edt {

// Carries out text edits and keeps them undoable. KModify is the primitive through which actions
// change the lines: KMAPerform turns a delete or join into the inverted form of an insert or
// split, then calls KModify with the selection and fragment it stores, so one record serves undo
// and redo. CEdtYUBuffer holds the steps, with m_index at the last one done (-1 for none), and
// runs steps linked by m_chained as one group. An edit that would make a line too long is refused
// before the text changes, and KMAPerform reports that through m_refused.
std::string UndoActionKindName(int kind) {
    switch (kind) {
    case kUKMInsert:
        return "UKMInsert";
    case kGUKMInsert:
        return "GUKMInsert";
    case kTLSplit:
        return "TLSplit";
    case kUKMDelete:
        return "UKMDelete";
    case kGUKMDelete:
        return "GUKMDelete";
    case kTLJoin:
        return "TLJoin";
    default:
        return "";
    }
}

// Kinds 100 to 102 and 200 to 202 are mirror pairs: 101 gives 201 and 201 gives 101. Any other
// kind gives 0.
int InvertUndoActionKind(int kind) {
    if (kind >= 100 && kind <= 102)
        return kind + 100;
    if (kind >= 200 && kind <= 202)
        return kind - 100;
    return 0;
}

// Leaves only the 100 form, so KModify needs just insert and split with a direction: 201 with
// inverted 0 becomes 101 with 1, and 201 with 1 becomes 101 with 0.
void NormalizeUndoActionKind(int& kind, int& inverted) {
    if (kind >= 200 && kind <= 202) {
        kind -= 100;
        inverted = inverted ? 0 : 1;
    }
}

void CEdtHGXJChar::InsertLinesAt(CEdtEditContext& view, CEdtGXJChar& text, const CEdtNPosition& p,
                                 CEdtFCState* selection, int recolour) const {
    const int n = GetLineCount();
    CEdtXJChar* l = text.XJCIndexToXJChar_(p.m_line);
    if (!l || n < 2)
        return;
    // The tail must be saved before the cut, as it goes behind the last inserted line. Putting the
    // lines X, Y, Z into "abcd" at 2 gives "abX", "Y" and "Zcd".
    const std::string tail = l->CellsPart(p.m_char);
    l->Truncate(p.m_char);
    l->AppendCells(*m_lines.front());
    if (recolour)
        l->RCIAssignXJChar(view, 1);
    auto last = std::make_unique<CEdtXJChar>(*m_lines.back());
    last->m_pixelWidth = 0;
    last->AppendCells(tail);
    if (recolour)
        last->RCIAssignXJChar(view, 1);
    // The last line goes in first, directly below line p; each middle line is then inserted above
    // it and pushes it down, in the end to p.m_line + n - 1.
    text.InsertLine(p.m_line + 1, std::move(last));
    for (int k = 1; k < n - 1; ++k) {
        auto middle = std::make_unique<CEdtXJChar>();
        middle->AppendCells(*m_lines[static_cast<std::size_t>(k)]);
        if (recolour)
            middle->RCIAssignXJChar(view, 1);
        text.InsertLine(p.m_line + k, std::move(middle));
    }
    if (selection) {
        selection->m_caret.SetNPosition(p.m_line + n - 1, m_lines.back()->GetCount());
        selection->m_anchor.m_line = -1;
    }
}

// Works out the line lengths the edit would produce without changing anything, so that a refusal
// leaves the text as it was. A plain split and the removal of a one-line fragment only shorten
// lines and pass at once.
bool CEdtGXJChar::KModifyFits(int kind, int inverted, const CEdtFCState& selection,
                              const CEdtHGXJChar* fragment) const {
    auto countOf = [this](int index) {
        const CEdtXJChar* line = index >= 0 ? XJCIndexToXJChar_(index) : nullptr;
        return line ? line->GetCount() : 0;
    };
    const CEdtNPosition caret = selection.m_caret;
    if (kind == kTLSplit)
        return !inverted || !XJCIndexToXJChar_(caret.m_line + 1) ||
               countOf(caret.m_line) + countOf(caret.m_line + 1) <= kMaxLineChars;
    if ((kind != kUKMInsert && kind != kGUKMInsert) || !fragment || fragment->GetLineCount() == 0)
        return true;
    const CEdtNPosition b = selection.GetBegin();
    const int n = fragment->GetLineCount();
    const int count = countOf(b.m_line);
    const int at = std::max(0, std::min(b.m_char, count));
    const auto& lines = fragment->Lines();
    if (!inverted) {
        if (n == 1)
            return count + lines.front()->GetCount() <= kMaxLineChars;
        for (int k = 1; k < n - 1; ++k)
            if (lines[static_cast<std::size_t>(k)]->GetCount() > kMaxLineChars)
                return false;
        // Inserting at 3 into a line of 10 cells adds 3 cells to the first fragment line and the
        // remaining 7 to the last one.
        return at + lines.front()->GetCount() <= kMaxLineChars &&
               lines.back()->GetCount() + (count - at) <= kMaxLineChars;
    }
    if (n == 1)
        return true;
    // Taking out several lines joins the head of the first with the rest of the last.
    const int last = countOf(b.m_line + n - 1);
    // With 3 cells kept in front and a last line of 10, of which 4 belong to the fragment, the
    // joined line has 3 + 10 - 4 = 9.
    return at + last - std::min(lines.back()->GetCount(), last) <= kMaxLineChars;
}

bool CEdtGXJChar::KModify(CEdtEditContext& view, int kind, int inverted, const CEdtFCState& selection,
                          const CEdtHGXJChar* fragment, int moveCaret, int applyV, int applyH,
                          int scrollMode) {
    if (!KModifyFits(kind, inverted, selection, fragment))
        return false;
    view.Ops().PostToHost(WM_EDT_CHANGETEXT);
    const CEdtNPosition caret = selection.m_caret;
    const CEdtNPosition b = selection.GetBegin();
    // An empty text, or a caret one line below the last, gets an empty line first, so that the
    // branches below have a line to edit.
    if (selection.IsEmpty() && !XJCIndexToXJChar_(caret.m_line) &&
        (m_lines.empty() || caret.m_line == GetLineCount()))
        m_lines.push_back(std::make_unique<CEdtXJChar>());

    if (kind == kTLSplit && !inverted) {
        CEdtXJChar* line = XJCIndexToXJChar_(caret.m_line);
        if (!selection.IsEmpty()) {
            view.Ops().ShowMessage("Error 67892", "");
            return true;
        }
        if (line && caret.m_line >= 0) {
            auto next = std::make_unique<CEdtXJChar>();
            next->AppendCells(line->CellsPart(caret.m_char));
            line->Truncate(caret.m_char);
            next->m_scopeMark = line->m_scopeMark == kScopeOutside || line->m_scopeMark == kScopeEnd
                                    ? kScopeOutside
                                    : kScopeInside;
            InsertLine(caret.m_line + 1, std::move(next));
            view.Selection().m_caret.SetNPosition(caret.m_line + 1, 0);
            view.Selection().ClearAnchor();
        }
    } else if (kind == kTLSplit) {
        CEdtXJChar* line = caret.m_line >= 0 ? XJCIndexToXJChar_(caret.m_line) : nullptr;
        CEdtXJChar* next = line ? XJCIndexToXJChar_(caret.m_line + 1) : nullptr;
        if (line && next) {
            // Read before the append, so the caret lands on the seam: joining "ab" and "cd" puts
            // it at 2.
            view.Selection().m_caret.SetNPosition(caret.m_line, line->GetCount());
            view.Selection().ClearAnchor();
            line->AppendCells(*next);
            RemoveLine(caret.m_line + 1);
        }
    } else if ((kind == kUKMInsert || kind == kGUKMInsert) && fragment && fragment->GetLineCount() > 0) {
        const int n = fragment->GetLineCount();
        CEdtXJChar* line = b.m_line >= 0 ? XJCIndexToXJChar_(b.m_line) : nullptr;
        if (line && n == 1) {
            const CEdtXJChar& h = *fragment->Lines().front();
            const int at = std::min(b.m_char, line->GetCount());
            if (!inverted) {
                line->InsertCells(at, h.Cells());
                view.Selection().m_caret.SetNPosition(b.m_line, b.m_char + h.GetCount());
            } else {
                line->EraseCells(at, std::min(h.GetCount(), line->GetCount() - at));
                view.Selection().m_caret = b;
            }
            view.Selection().ClearAnchor();
        } else if (line && !inverted) {
            fragment->InsertLinesAt(view, *this, b, &view.Selection(), 1);
            view.Selection().ClearAnchor();
        } else if (line) {
            const int k = fragment->Lines().back()->GetCount();
            // Reverses InsertLinesAt: "abX", "Y", "Zcd" become "ab", "Y", "cd", then the middle
            // line goes, and the join below gives "abcd".
            line->Truncate(b.m_char);
            if (CEdtXJChar* lastCovered = XJCIndexToXJChar_(b.m_line + n - 1))
                lastCovered->EraseCells(0, std::min(k, lastCovered->GetCount()));
            if (n > 2)
                RemoveTLines(b.m_line + 1, b.m_line + n - 2);
            CEdtFCState join;
            join.m_caret.SetNPosition(b.m_line, line->GetCount());
            join.m_anchor.SetNPosition(-1, 0);
            // The result is not tested, since KModifyFits has already measured this joined line.
            // moveCaret is 0 because the outer call moves the caret itself when asked to.
            KModify(view, kTLSplit, 1, join, nullptr, 0, applyV, applyH, scrollMode);
            view.Selection().ClearAnchor();
        }
    }
    if (moveCaret)
        view.Ops().ICMove_(1, 1, scrollMode, applyV, applyH);
    return true;
}

std::string CEdtKMAction::KMAPerform(int inverted, int moveCaret, int redrawArgument, int redraw,
                                     const CEdtFCState* redrawSelection) {
    int k = m_kind;
    int f = inverted;
    NormalizeUndoActionKind(k, f);
    if (redraw)
        m_view->Ops().InitDSCRPos();
    // Both directions pass m_selA, the place of the edit; m_selB is set further down to the
    // selection that results.
    m_refused = m_view->Text().KModify(*m_view, k, f, m_selA, &m_fragment, 0, 1, 1, kScrollNone) ? 0 : 1;
    // Names the change as carried out, not as stored: undoing a step of kind 201 runs 101 and
    // returns "101".
    const std::string kindText = std::to_string(f ? InvertUndoActionKind(k) : k);
    if (m_refused) {
        m_view->m_editRefused = 1;
        return kindText;
    }
    if (moveCaret)
        m_view->Ops().ICMove_(1, 1, kScrollDeferred, 1, 1);
    if (redraw)
        m_view->Ops().KEVDraw(kindText, 1, redrawSelection, redrawArgument, 0);
    m_selB = m_view->Selection();
    return kindText;
}

std::string CEdtKMAction::GetKMActionExp() const {
    std::string fragment;
    m_fragment.JFSave(fragment);
    return UndoActionKindName(m_kind) + "\r\n" + m_selA.GetFCStateExp() + " ;; " + fragment;
}

void CEdtYUBuffer::KMAAdd(std::unique_ptr<CEdtYUStep> step, int beforeLast) {
    // A new step discards those undone before it: with five steps and m_index 2, three are kept
    // and the new one gets index 3.
    if (!m_steps.empty())
        m_steps.resize(static_cast<std::size_t>(m_index + 1));
    if (beforeLast && !m_steps.empty())
        m_steps.insert(m_steps.end() - 1, std::move(step));
    else
        m_steps.push_back(std::move(step));
    m_index = static_cast<int>(m_steps.size()) - 1;
}

// A count that is negative or not below the current size removes nothing; the index is still
// capped at the last step left.
void CEdtYUBuffer::DropSteps(int count, int index) {
    if (count >= 0 && count < static_cast<int>(m_steps.size()))
        m_steps.resize(static_cast<std::size_t>(count));
    m_index = std::min(index, static_cast<int>(m_steps.size()) - 1);
}

bool CEdtYUBuffer::YRedo(int redraw, int redrawArgument) {
    if (!IsYRedoable())
        return true;
    m_owner->Ops().InitDSCRPos();
    std::string kinds;
    CEdtFCState first;
    bool any = false;
    const int start = m_index;
    for (;;) {
        ++m_index;
        CEdtYUStep* step = m_steps[static_cast<std::size_t>(m_index)].get();
        if (!any)
            first = step->m_selA;
        const std::string kind = step->KMAPerform(0, 0, 0, 0, nullptr);
        if (step->m_refused) {
            // The refused step changed nothing, so only the steps of this group done before it are
            // taken back, newest first. With m_index back at start, the group is redone whole or
            // not at all.
            for (int i = m_index - 1; i > start; --i)
                m_steps[static_cast<std::size_t>(i)]->KMAPerform(1, 0, 0, 0, nullptr);
            m_index = start;
            return false;
        }
        kinds += (any ? "/" : "") + kind;
        any = true;
        if (!step->m_chained || m_index + 1 >= static_cast<int>(m_steps.size()))
            break;
    }
    if (redraw)
        m_owner->Ops().KEVDraw(kinds, 1, &first, redrawArgument, 1);
    return true;
}

void CEdtYUBuffer::YUndo(int redraw, int redrawArgument) {
    if (!IsYUndoable())
        return;
    const bool wasEmpty = m_owner->Selection().IsEmpty() != 0;
    m_owner->Ops().InitDSCRPos();
    std::string kinds;
    CEdtFCState first;
    bool any = false;
    for (;;) {
        CEdtYUStep* step = m_steps[static_cast<std::size_t>(m_index)].get();
        // Must be read before KMAPerform, which overwrites m_selB.
        if (!any)
            first = step->m_selB;
        step->KMAPerform(1, 0, 0, 0, nullptr);
        kinds += (any ? "/" : "") + std::to_string(InvertUndoActionKind(step->m_kind));
        any = true;
        --m_index;
        // m_index already points at the step before; if that one is chained, it belongs to the
        // same group. With steps 0 and 1 chained and 2 not, undoing from 2 takes back all three,
        // and YRedo then runs through the same three.
        if (m_index < 0 || !m_steps[static_cast<std::size_t>(m_index)]->m_chained)
            break;
    }
    if (!redraw)
        return;
    if (wasEmpty) {
        m_owner->Ops().KEVDraw(kinds, 1, &first, redrawArgument, 1);
    } else {
        m_owner->Ops().EVDrawAll();
        m_owner->Ops().ICMove_(1, 1, kScrollNow, 1, 1);
    }
}

std::string CEdtYUBuffer::GetYUBufferExp() const {
    std::string out;
    // Lists no more than the first 17 steps; (:K:) marks the one at m_index.
    for (int i = 0; i < static_cast<int>(m_steps.size()) && i < 17; ++i) {
        if (i)
            out += "\r\n\r\n";
        out += (i == m_index ? "(:K:)" : "") + m_steps[static_cast<std::size_t>(i)]->GetYUStepExp();
    }
    return out + "\r\n\r\n--------------";
}

} // namespace kq::edt
