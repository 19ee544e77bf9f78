// What the rich edit records for undo: every change of its text as it happens, the change
// notification that ends a key (with the indentation after Enter), and undo and redo of the groups.
#include "editor/richengine/CQntRichEditCtrl.h"

#include "editor/engine/VirtualKeys.h"
#include "editor/richengine/CFxClauseColorStyle.h"
#include "editor/richengine/CQntNoteEnvironment.h"
#include "editor/richengine/FxDocumentMirror.h"
#include "editor/richengine/RichEditUtil.h"
#include "editor/richengine/RichEngineServices.h"
#include "editor/richengine/RichText.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace kq::qnt {

namespace {

std::string withoutBlanks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t')
            out.push_back(c);
    return out;
}

int leadingTabCount(const std::string& text) {
    int n = 0;
    while (n < static_cast<int>(text.size()) && text[static_cast<std::size_t>(n)] == '\t')
        ++n;
    return n;
}

} // namespace

// Every change of the text that the engine did not make itself is recorded for undo here, as the
// text it removed and inserted: typed keys, and what the toolkit does on its own (its X11 editing
// keys, overwrite mode, a middle-button paste).
void CQntRichEditCtrl::OnDocumentChange(int position, int removed, int added) {
    if (m_inLoad) {
        if (!m_appending)
            ForgetColours(); // the text is being replaced
        return;
    }
    FxDocumentChange change;
    const bool changed = m_mirror.Update(*document(), position, removed, added, change);
    if (!m_appending) {
        // The document may have made new blocks anywhere in the span it reports, even where no
        // character differs, and a new block has lost its layout's colours.
        const QTextBlock first = document()->findBlock(position);
        const QTextBlock last = document()->findBlock(position + added);
        FollowColours(change, changed, first.blockNumber(),
                      (last.isValid() ? last.blockNumber() : document()->blockCount() - 1) -
                          first.blockNumber() + 1);
    }
    if (!changed)
        return;
    if (m_internal > 0 || !m_changeNotify)
        return;
    RecordChange(change);
    if (m_changePending)
        return;
    m_changePending = true;
    // Changes outside a key press (a middle-button paste, say) are handled once it is over.
    QMetaObject::invokeMethod(
        this, [this] { FlushChange(); }, Qt::QueuedConnection);
}

void CQntRichEditCtrl::RecordChange(const FxDocumentChange& change) {
    const bool typed = m_lastClassification == kClassPlainKey || m_lastClassification == kClassTypeOver;
    auto action = std::make_unique<CFxTextAmendAction>();
    action->position = change.position;
    action->removed = FxEngineText(change.removed);
    action->inserted = FxEngineText(change.inserted);
    if (action->removed.empty())
        action->kind = typed ? kAmendInsert : kAmendPaste;
    else if (action->inserted.empty())
        action->kind = kAmendRemoveSel;
    else
        action->kind = typed ? kAmendTypeOver : kAmendPasteOver;
    const CFxTextAmendAction* last = LastAction();
    // A further change of the same key, click or composition undoes with the first one (a
    // composition over a selection removes the selection when it starts and inserts at its end).
    if (m_changePending || (m_inInputMethod && m_compositionRecorded))
        action->mark = kMarkJoin;
    else if (action->kind == kAmendInsert && last && last->kind == kAmendInsert &&
             JoinsTyping(last->inserted, action->inserted))
        action->mark = kMarkJoinTyping;
    m_pendingReplacedText.clear();
    if (m_inInputMethod)
        m_compositionRecorded = true;
    Push(std::move(action));
}

int CQntRichEditCtrl::ExecUndo() {
    return ExecUndoStep(false);
}

int CQntRichEditCtrl::ExecRedo() {
    return ExecUndoStep(true);
}

// Undo and redo take one group back or forward with notification and drawing held, then recolour
// the lines between the group's first line and the caret.
int CQntRichEditCtrl::ExecUndoStep(bool redo) {
    SetChangeNotify(false);
    SetRedraw(false);
    int first = -1;
    const bool joinTyping = !m_engine || m_engine->Environment().GetInt(kEnvCharLevelUndo, 0) == 0;
    const int result =
        redo ? RedoGroup(*this, joinTyping, false, &first) : UndoGroup(*this, joinTyping, false, &first);
    if (result) {
        const int caret = LineFromChar(-1);
        RecolourLines(std::min(first, caret), std::max(first, caret), false);
    }
    SetChangeNotify(true);
    SetRedraw(true);
    if (result && m_engine)
        m_engine->FireChangeTextIfNecessary();
    return result;
}

// ---- change notification

void CQntRichEditCtrl::FlushChange() {
    if (!m_changePending)
        return;
    OnChange();
    // The key's classification covers that key's own change only.
    m_lastClassification = 0;
    m_changePending = false;
}

void CQntRichEditCtrl::OnChange() {
    int s = 0, e = 0;
    GetSel(s, e);
    SetRedraw(false);
    SetChangeNotify(false);
    if (m_lastKey == edt::VK_RETURN) {
        AutoIndentAfterEnter();
        const int caret = LineFromChar(-1);
        if (caret > 0)
            RecolourLines(caret - 1, caret - 1, false);
    }
    if (m_repaintCaretLine && m_engine) {
        m_repaintCaretLine = 0;
        m_engine->ColorStyle().PaintLine(*this, LineFromChar(-1),
                                         m_engine->Environment().m_colorVars.Color(kColBasis), false);
    }
    SetChangeNotify(true);
    SetRedraw(true);
    if (m_engine)
        m_engine->FireChangeTextIfNecessary();
}

void CQntRichEditCtrl::AutoIndentAfterEnter() {
    const int caretLine = LineFromChar(-1);
    if (caretLine <= 0 || !m_engine || m_engine->Environment().GetInt(kEnvAutoIndent, 1) == 0)
        return;
    int ref = caretLine - 1;
    int read = 1;
    std::string text;
    FxRichEditGetLineText(*this, ref, text);
    while (withoutBlanks(text).empty() && ref > 1 && read < 31) {
        --ref;
        ++read;
        FxRichEditGetLineText(*this, ref, text);
    }
    int s = 0, e = 0;
    GetSel(s, e);
    const int lineStart = LineIndex(caretLine);
    std::string after;
    FxRichEditGetLineText(*this, caretLine, after);
    const std::size_t offset = FxRichTextByteOffset(after, s - lineStart);
    const int present = leadingTabCount(after.substr(std::min(offset, after.size())));
    const int missing = leadingTabCount(text) - present;
    if (missing <= 0)
        return;
    auto action = std::make_unique<CFxTextAmendAction>();
    action->kind = kAmendInsert;
    action->position = s;
    action->inserted = std::string(static_cast<std::size_t>(missing), '\t');
    action->mark = kMarkJoin;
    action->Apply(*this, false);
    Push(std::move(action));
}

} // namespace kq::qnt
