// The view's editing core: loading, typing and deleting, replacing the selection, and the
// background symbol scan.
#include "editor/engine/CEdtEViewCore.h"

#include "platform/CodePage.h"

namespace kq::edt {

namespace {

// Values compared with `code` in AsVEdit. Tab is the one nonzero control code below 0x20 that
// stays text there; the others are handled as keys even when they arrive as typed characters.
constexpr unsigned char VK_BACK = 0x08;
constexpr unsigned char VK_TAB = 0x09;
constexpr unsigned char VK_RETURN = 0x0D;
constexpr unsigned char VK_DELETE = 0x2E;

} // namespace

// The core hands itself to its bases as the context they work on. A null mainOptions falls back to
// `options`, and a null clock to the core's own system clock, so neither pointer needs a test
// later.
CEdtEViewCore::CEdtEViewCore(int isMain, CEdtGOption* options, CEdtGOption* mainOptions, CEdtViewOps* ops,
                             platform::Clock* clock)
    : CEdtEditContext(*this, *this, *this, options, ops), CEdtYUBuffer(this), m_isMain(isMain),
      m_mainOptions(mainOptions ? mainOptions : options), m_clock(clock ? clock : &m_systemClock) {
    Reset();
}

CEdtEViewCore::~CEdtEViewCore() = default;

// Milliseconds cut to 32 bits, so the value wraps; compare times by unsigned subtraction. 0 is
// turned into 1 because m_lastEditTime and m_lastPassEnd use 0 for "not set".
std::uint32_t CEdtEViewCore::Now() const {
    const auto t = static_cast<std::uint32_t>(m_clock->monotonicMs());
    return t == 0 ? 1 : t;
}

// Returns 1 on success and 0 on failure. The text data is copied before ResetSymbols touches it,
// so a failed load puts back both text and symbols; the undo steps are dropped only once the load
// has succeeded.
int CEdtEViewCore::LoadTextFile(const std::string& path) {
    const CEdtKCData saved = *this;
    ResetSymbols();
    if (!JFLoad(*this, path, 1, 1, 1, 1, 1, 0, 0)) {
        static_cast<CEdtKCData&>(*this) = saved;
        return 0;
    }
    ResetYUBuffer();
    // Makes the next complete ScanStep pass colour each line again after checking it.
    m_recolourAfterScan = 1;
    return 1;
}

// The undo steps go first, since they hold positions in the text being replaced; they are gone
// even if the load then fails.
int CEdtEViewCore::MakeText(std::string_view text) {
    ResetYUBuffer();
    return JFLoad(*this, text, 1, 0, 1, 1, 1, 1, 1, 1);
}

// Edits nest, as when AsVEdit calls AsVEditGUKMDelete. Only the outermost scope clears the refusal
// flag and records the state to return to, so a refusal inside takes back the whole operation.
CEdtEditScope::CEdtEditScope(CEdtEViewCore& view) : m_view(view), m_outer(view.m_editDepth++ == 0) {
    if (!m_outer)
        return;
    view.m_editRefused = 0;
    m_count = view.GetStepCount();
    m_index = view.m_index;
    // The chain flag is kept because an edit may set it on a step that was there before, as
    // AsVEdit does when it joins typed characters.
    if (const CEdtYUStep* last = view.GetLastYUStep())
        m_lastChained = last->m_chained;
    m_selection = view;
}

// An inner scope only lowers the depth and leaves the refusal flag set for the outermost one to
// act on.
CEdtEditScope::~CEdtEditScope() {
    --m_view.m_editDepth;
    if (!m_outer || !m_view.m_editRefused)
        return;
    // Every step the operation performed was undone when the refusal came.
    m_view.DropSteps(m_count, m_index);
    // With the new steps dropped, the last step is again the one from before the operation, so it
    // gets its old chain flag back.
    if (CEdtYUStep* last = m_view.GetLastYUStep())
        last->m_chained = m_lastChained;
    static_cast<CEdtFCState&>(m_view) = m_selection;
    m_view.m_editRefused = 0;
    m_view.Ops().ICMove_(1, 1, kScrollNone, 1, 1);
    m_view.Ops().EVDrawAll();
}

// Records one step and performs it at once. `s` is used after ownership has moved to the undo
// buffer, so KMAAdd must keep the step alive. A refused step gets neither colouring nor the
// EvenZSuggest call.
void CEdtEViewCore::addAndPerform(std::unique_ptr<CEdtYUStep> step, const CEdtFCState& kept, int redraw,
                                  int recolourNow) {
    CEdtYUStep* s = step.get();
    KMAAdd(std::move(step), 0);
    s->KMAPerform(0, 1, recolourNow, redraw, &kept);
    if (s->m_refused)
        return;
    if (recolourNow)
        RCIAssignByXJCIndex(*this, m_caret.m_line);
    Ops().EvenZSuggest(s->m_kind);
}

// Performs the last two steps, which must have been added but not performed: the index goes back
// over both and redo runs them. The first must be chained to the second, so that they run, and are
// later undone, as one.
void CEdtEViewCore::performBoth(int redraw) {
    m_index -= 2;
    if (!YRedo(redraw, 1))
        return;
    if (!IsTimeRCIAEarly(Now()))
        RCIAssignByXJCIndex(*this, m_caret.m_line);
}

namespace {

// Builds a step at a single position; anchor line -1 means no selection. A set chain flag ties the
// step to the one added after it.
std::unique_ptr<CEdtYUStep> makeStep(CEdtEViewCore* view, int kind, const CEdtNPosition& at, int chained) {
    auto step = std::make_unique<CEdtYUStep>(view);
    step->m_kind = kind;
    step->m_selA.m_caret = at;
    step->m_selA.m_anchor.SetNPosition(-1, 0);
    step->m_chained = chained ? 1 : 0;
    return step;
}

void holdCell(CEdtYUStep& step, const EdtCharCell& cell) {
    step.m_fragment.MakeSTLine(cell);
}

} // namespace

// Takes a typed character (isText) or a key code. With no selection and room on the line, typing
// adds one step; a selection, an overwritten character or a full line needs a second, queued first
// and run through performBoth. `chain` goes to the final step of an insertion or a line break.
void CEdtEViewCore::AsVEdit(unsigned char lead, unsigned char code, int isText, int replaceAtCaret, int chain,
                            int redraw) {
    const CEdtEditScope scope(*this);
    const CEdtFCState kept = *this;
    if (isText) {
        // Bytes of 0x80 and above that lead no double-byte character are characters of the code
        // page (half-width katakana in 932, accented letters in 1252).
        if (lead == 0 && code != 0 && code != VK_TAB &&
            (code < 0x20 || code == 0x7F || (code > 0x7F && platform::isLeadByte(code)))) {
            // For example, 0x0D typed as text takes the Enter branch below and 0x08 the Backspace
            // branch, while a lone lead byte matches no key and is dropped.
            AsVEdit(0, code, 0, replaceAtCaret, chain, redraw);
            return;
        }
        // From here on `deleted` means that a first step, a deletion or a line break, is queued
        // but not performed. The text is therefore still unchanged, and `pos` and the line lookups
        // stay valid.
        CEdtNPosition pos = GetBegin();
        bool deleted = false;
        if (!IsEmpty()) {
            AsVEditGUKMDelete(1, 0, 0, 0, 0);
            deleted = true;
        } else if (m_editMode == 2 || replaceAtCaret) {
            const int n = XJCIndexToJCCount_(pos.m_line, -1);
            // At the end of a full line there is nothing to overwrite and no room to append, so
            // the character goes to column 0 of the next line and replaces the first one there.
            if (n >= kMaxLineChars && pos.m_char >= n) {
                // After the last line a recorded break opens the line, so that undo removes it.
                if (pos.m_line == GetLineCount() - 1) {
                    KMAAdd(makeStep(this, kTLSplit, pos, 1), 0);
                    deleted = true;
                }
                pos.SetNPosition(pos.m_line + 1, 0);
            }
            const CEdtXJChar* line = pos.m_line >= 0 ? XJCIndexToXJChar_(pos.m_line) : nullptr;
            // At or past the end of the line nothing is deleted, and overwriting becomes plain
            // insertion.
            if (!deleted && line && pos.m_char < line->GetCount()) {
                auto del = makeStep(this, kUKMDelete, pos, 1);
                holdCell(*del, line->CellAt(pos.m_char));
                KMAAdd(std::move(del), 0);
                deleted = true;
            }
        }
        auto ins = makeStep(this, kUKMInsert, pos, chain);
        holdCell(*ins, {lead, code, 0});
        if (m_editMode == 2 || deleted) {
            if (deleted) {
                KMAAdd(std::move(ins), 0);
                performBoth(redraw);
            } else {
                addAndPerform(std::move(ins), kept, redraw, !IsTimeRCIAEarly(Now()));
            }
            return;
        }
        const int n = XJCIndexToJCCount_(pos.m_line, 0);
        const bool atEnd = pos.m_char >= n;
        if (n >= kMaxLineChars) {
            // A full line breaks right after the new character; at its end the character opens
            // a new line. The break comes first, so that the line never passes the limit, and
            // the caret goes to the start of the line after the break.
            KMAAdd(makeStep(this, kTLSplit, pos, 1), 0);
            if (atEnd)
                ins->m_selA.m_caret.SetNPosition(pos.m_line + 1, 0);
            KMAAdd(std::move(ins), 0);
            performBoth(redraw);
            if (!atEnd && !m_editRefused) {
                m_caret.SetNPosition(pos.m_line + 1, 0);
                Ops().ICMove_(1, 1, kScrollNow, 0, 0);
            }
            return;
        }
        // A nonzero m_lastEditTime means an earlier edit still waits for its colouring, so it must
        // be tested before the next line sets it.
        m_deferredColumn = m_lastEditTime ? m_caret.m_char : 0;
        m_lastEditTime = Now();
        // Characters typed side by side are undone together: after an insertion at (2, 4), one at
        // (2, 5) chains the earlier step to the new one. kOptCharLevelUndo turns this off.
        if (CEdtYUStep* last = GetLastYUStep();
            last && last->m_kind == kUKMInsert && last->m_selA.GetBegin().m_line == pos.m_line &&
            last->m_selA.GetBegin().m_char + 1 == pos.m_char && !Options().GetInt(kOptCharLevelUndo, 0)) {
            const int count = GetStepCount();
            // If the last insertion is itself the second half of a pair, such as a character typed
            // over a selection, it is not chained on. The replacement then stays one undo unit and
            // the new character starts another.
            const CEdtYUStep* before = count >= 2 ? StepAt(count - 2) : nullptr;
            if (!(before && before->m_chained && before->m_kind != kUKMInsert))
                last->m_chained = 1;
        }
        // Colouring is put off here; RecolourTypedLine does it later.
        addAndPerform(std::move(ins), kept, redraw, 0);
        return;
    }
    if (lead != 0)
        return;
    const CEdtXJChar* line = m_caret.m_line >= 0 ? XJCIndexToXJChar_(m_caret.m_line) : nullptr;
    if (code == VK_RETURN) {
        const bool lastLine = m_caret.m_line >= GetLineCount() - 1;
        // In mode 2, Enter on any line but the last only moves the caret to the start of the next
        // line and records no step. On the last line it adds a line, but only from the line's end.
        if (m_editMode == 2 && !lastLine) {
            m_caret.SetNPosition(m_caret.m_line + 1, 0);
            ClearAnchor();
            Ops().ICMove_(1, 1, kScrollNow, 0, 0);
            return;
        }
        if (m_editMode == 2 && line && m_caret.m_char < line->GetCount())
            return;
        const CEdtNPosition pos = GetBegin();
        if (!IsEmpty()) {
            AsVEditGUKMDelete(1, 0, 0, 0, 0);
            KMAAdd(makeStep(this, kTLSplit, pos, chain), 0);
            performBoth(redraw);
        } else {
            addAndPerform(makeStep(this, kTLSplit, pos, chain), kept, redraw, 1);
        }
        return;
    }
    if (code != VK_DELETE && code != VK_BACK)
        return;
    if (!IsEmpty()) {
        AsVEditGUKMDelete(0, 1, 1, 1, redraw);
        return;
    }
    if (!line)
        return;
    const int n = line->GetCount();
    const int row = m_caret.m_line;
    // Delete at the end of a line joins the next line to it. Without a next line, or if the joined
    // line would pass kMaxLineChars, the key does nothing.
    if (code == VK_DELETE && m_caret.m_char >= n) {
        const CEdtXJChar* next = XJCIndexToXJChar_(row + 1);
        if (!next || n + next->GetCount() > kMaxLineChars)
            return;
        addAndPerform(makeStep(this, kTLJoin, CEdtNPosition(row, n), chain), kept, redraw, 1);
        return;
    }
    // The mirror case: Backspace at column 0 of row 5, with 12 characters on row 4, records a join
    // at (4, 12), the point where the lines meet.
    if (code == VK_BACK && m_caret.m_char <= 0) {
        const CEdtXJChar* previous = row > 0 ? XJCIndexToXJChar_(row - 1) : nullptr;
        if (!previous || previous->GetCount() + n > kMaxLineChars)
            return;
        addAndPerform(makeStep(this, kTLJoin, CEdtNPosition(row - 1, previous->GetCount()), chain), kept,
                      redraw, 1);
        return;
    }
    // With the caret at column 7, Delete removes cell 7 and Backspace cell 6. The cell is copied
    // into the step before the step is performed.
    const int at = code == VK_DELETE ? m_caret.m_char : m_caret.m_char - 1;
    auto del = makeStep(this, kUKMDelete, CEdtNPosition(row, at), chain);
    holdCell(*del, line->CellAt(at));
    m_deferredColumn = m_lastEditTime ? std::max(0, at) : 0;
    m_lastEditTime = Now();
    addAndPerform(std::move(del), kept, redraw, 0);
}

// Records the removal of the current selection, which callers have checked is not empty, with a
// copy of its text taken while it is still there. With `perform` 0 the step is only queued, for
// performBoth to run with its partner.
void CEdtEViewCore::AsVEditGUKMDelete(int chain, int moveCaret, int perform, int recolour, int redraw) {
    const CEdtEditScope scope(*this);
    const CEdtFCState kept = *this;
    auto step = std::make_unique<CEdtYUStep>(this);
    step->m_kind = kGUKMDelete;
    step->m_chained = chain ? 1 : 0;
    step->m_selA = kept;
    step->m_selA.m_dragging = 0;
    ExtractText(*this, step->m_fragment);
    CEdtYUStep* s = step.get();
    KMAAdd(std::move(step), 0);
    if (perform) {
        s->KMAPerform(0, moveCaret, recolour, redraw, &kept);
        if (recolour && !s->m_refused)
            RCIAssignByXJCIndex(*this, m_caret.m_line);
    }
}

// Puts `text` in place of the selection, or at the caret. Without a selection this is one step, or
// two when a line must be opened first. With one, a deletion and an insertion are queued in
// whichever order keeps the lines within the limit.
void CEdtEViewCore::FCTReplace(const std::string& text, int redraw, int moveCaret, int chain) {
    const CEdtEditScope scope(*this);
    const CEdtFCState kept = *this;
    const bool hadSelection = !IsEmpty();
    auto step = std::make_unique<CEdtYUStep>(this);
    step->m_kind = kGUKMInsert;
    step->m_chained = chain ? 1 : 0;
    step->m_selA = kept;
    step->m_selA.m_dragging = 0;
    const int caretLineCount = XJCIndexToJCCount_(m_caret.m_line, 0);
    CEdtNPosition end = GetEnd();
    bool opened = false;
    if (!hadSelection && m_caret.m_char >= caretLineCount && caretLineCount >= kMaxLineChars) {
        // After the last line a recorded break opens the line, so that undo removes it.
        if (m_caret.m_line == GetLineCount() - 1) {
            KMAAdd(makeStep(this, kTLSplit, m_caret, 1), 0);
            opened = true;
        }
        step->m_selA.m_caret.SetNPosition(m_caret.m_line + 1, 0);
        step->m_selA.m_anchor.SetNPosition(-1, 0);
        end = step->m_selA.m_caret;
    }
    const CEdtNPosition at = step->m_selA.GetBegin();
    step->m_fragment.JFLoad(*this, text, 0, std::max(0, at.m_char), 0, 0, 0, 0, 0, 0);
    // The line that the fragment's last line forms must stay within the limit; otherwise the
    // rest of the old line keeps a line of its own.
    const CEdtXJChar* endLine = end.m_line >= 0 ? XJCIndexToXJChar_(end.m_line) : nullptr;
    // `tail` is what follows the replaced range on its last line, and it will end up behind the
    // fragment's last line.
    const int tail = endLine ? std::max(0, endLine->GetCount() - end.m_char) : 0;
    const int fragmentLines = step->m_fragment.GetLineCount();
    const int lastCount = fragmentLines ? step->m_fragment.Lines().back()->GetCount() : 0;
    // Text before the insertion point counts only when the fragment has one line. Example: 3
    // characters put at column 20 of a 50-character line give 3 + 30 + 20 = 53; with a two-line
    // fragment the last line starts at column 0, so the 20 drop out.
    const int column = fragmentLines == 1 ? std::max(0, at.m_char) : 0;
    if (lastCount + tail + column > kMaxLineChars)
        step->m_fragment.AppendLine(std::make_unique<CEdtXJChar>());
    if (!hadSelection) {
        CEdtYUStep* s = step.get();
        KMAAdd(std::move(step), 0);
        if (opened) {
            performBoth(redraw);
        } else {
            s->KMAPerform(0, moveCaret, 1, redraw, &kept);
            if (!s->m_refused)
                RCIAssignByXJCIndex(*this, m_caret.m_line);
        }
        return;
    }
    // The selection goes first, unless joining what it leaves of its first and last lines would
    // pass the line limit: the text then goes in at the selection's end first, so that the join
    // takes the text's first line and the rest of the old line keeps its own line.
    CEdtHGXJChar removed;
    ExtractText(*this, removed);
    if (KModifyFits(kGUKMInsert, 1, kept, &removed)) {
        AsVEditGUKMDelete(1, 0, 0, 0, 0);
        KMAAdd(std::move(step), 0);
        performBoth(redraw);
        return;
    }
    const CEdtNPosition begin = kept.GetBegin();
    const int lines = step->m_fragment.GetLineCount();
    const int lastLength = lines ? step->m_fragment.Lines().back()->GetCount() : 0;
    // The insertion goes behind the selection and is only queued, so the live selection is still
    // the original one when AsVEditGUKMDelete records it below.
    step->m_selA.m_caret = kept.GetEnd();
    step->m_selA.m_anchor.SetNPosition(-1, 0);
    step->m_chained = 1;
    KMAAdd(std::move(step), 0);
    AsVEditGUKMDelete(chain, 0, 0, 0, 0);
    performBoth(redraw);
    // After a refusal the outermost CEdtEditScope puts the selection back, so the caret must not
    // be set here.
    if (m_editRefused)
        return;
    // The caret belongs behind the new text as it lies once the selection is gone. From begin (2,
    // 4), a single line of 3 characters ends at (2, 7); two lines, the last of 3 characters, end
    // at (3, 3).
    m_caret.SetNPosition(begin.m_line + std::max(0, lines - 1),
                         lines > 1 ? lastLength : begin.m_char + lastLength);
    ClearAnchor();
    Ops().ICMove_(1, 1, kScrollNow, 1, 1);
}

std::string CEdtEViewCore::GetSFCText() const {
    CEdtHGXJChar fragment;
    if (!ExtractText(*this, fragment))
        return {};
    std::string out;
    fragment.JFSave(out);
    return out;
}

// Returns true only if the caret's point changed.
bool CEdtEViewCore::UpdateCaretPoint() {
    int x = 0, y = 0;
    NPositionToSBICPoint_(Options(), m_caret, x, y);
    if (x == m_caretX && y == m_caretY)
        return false;
    m_caretX = x;
    m_caretY = y;
    return true;
}

// Does nothing unless an edit awaits colouring and IsTimeRCIAEarly no longer holds it back. It
// colours the line the caret is on now, and returns true if it did.
bool CEdtEViewCore::RecolourTypedLine() {
    if (m_lastEditTime == 0 || IsTimeRCIAEarly(Now()))
        return false;
    m_lastEditTime = 0;
    RCIAssignByXJCIndex(*this, m_caret.m_line);
    return true;
}

// Inserts only what the typed prefix lacks: prefix "cou" and candidate "count" add "nt". The min
// keeps substr in range when the candidate is shorter than the prefix. Chaining the last step
// makes one undo remove the completion together with that step.
void CEdtEViewCore::AcceptCandidate(const std::string& candidate) {
    RememberCandidate(candidate);
    const std::string rest = candidate.substr(std::min(candidate.size(), m_completionPrefix.size()));
    if (CEdtYUStep* last = GetLastYUStep())
        last->m_chained = 1;
    FCTReplace(rest, 1, 1, 0);
}

// Checks the lines for symbols in short slices, one per call, with m_nextLine holding the place
// between calls. After a full pass it rests for 4000 ms.
void CEdtEViewCore::ScanStep() {
    if (GetLineCount() == 0)
        return;
    const std::uint32_t now = Now();
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFF00 to 100 is 356 ms.
    if (m_lastPassEnd != 0 && now - m_lastPassEnd < 4000u)
        return;
    // The text may have become shorter since the last slice. The pass then ends here with
    // m_recolourAfterScan untouched, so a later pass still does the colouring.
    if (m_nextLine >= GetLineCount()) {
        m_lastPassEnd = now;
        m_nextLine = 0;
        return;
    }
    // Symbols are cleared only when a pass begins; later slices add to what the earlier ones
    // found.
    if (m_nextLine == 0)
        ResetSymbols();
    const std::uint32_t t0 = Now();
    for (int i = m_nextLine; i < GetLineCount(); ++i) {
        CEdtXJChar& line = *m_lines[static_cast<std::size_t>(i)];
        line.SKCheck(*this, i);
        if (m_recolourAfterScan)
            line.RCIAssignXJChar(*this, 1);
        if (i == GetLineCount() - 1) {
            m_lastPassEnd = Now();
            m_nextLine = 0;
            m_recolourAfterScan = 0;
            return;
        }
        // Stops as soon as the millisecond changes. The test follows the work, so each slice
        // handles at least one line and the pass moves on even when lines are slow.
        if (Now() != t0) {
            m_nextLine = i + 1;
            return;
        }
    }
}

// The all-words setting comes from this view's options, but the limit on candidates from the main
// ones.
void CEdtEViewCore::CollectCandidates(const std::string& prefix, std::vector<std::string>& out) const {
    CEdtKCData::CollectCandidates(prefix, out, Options().m_allWords,
                                  MainOptions().GetString(kOptMaxCandidates));
}

} // namespace kq::edt
