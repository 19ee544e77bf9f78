// Text amendments: applying and reverting one, grouping them, and classifying keys.
#include "editor/richengine/CFxTextAmendAction.h"

#include "editor/engine/CEdtPrompts.h"
#include "editor/engine/VirtualKeys.h"
#include "editor/richengine/RichEditUtil.h"
#include "editor/richengine/RichText.h"
#include "platform/CodePage.h"

#include <optional>

namespace kq::qnt {

namespace {

// Records edits of a rich edit as amendments that can be undone and redone. Classify turns a key
// press into a result code and, where it applies, fills the action with position, removed and
// inserted text; it does not change the text itself. Apply and Revert both work from the span that
// spanOf derives from those fields. The group keeps the actions in order with m_done as the
// border: those before it are in the text, those from it on are undone and wait for redo.
void replaceRange(FxRichEditText& edit, int start, int end, const std::string& text) {
    edit.SetSel(start, end);
    edit.ReplaceSel(text);
}

// Line breaks of the control's selected text (CR) as other programs expect them (CR LF).
std::string withCrLf(const std::string& text) {
    return FxConvertLineBreaks(text, FxLineBreakMode::kCrToCrLf);
}

// What one amendment changed: from start, the units that held before (units of them) came to hold
// after. Applying writes after over them, reverting writes before back.
struct AmendSpan {
    int start;
    int units;
    // Both are references, so a span must not outlive the strings of the action it was made from.
    const std::string& before;
    const std::string& after;
};

// Maps each kind to its span. Kinds outside the list, such as the 0 of a new action, give no span,
// and Apply and Revert then leave the text alone.
std::optional<AmendSpan> spanOf(int kind, int position, const std::string& removed,
                                const std::string& inserted) {
    // Static because the returned span refers to it after this function has ended.
    static const std::string none;
    switch (kind) {
    case kAmendInsert:
    case kAmendPaste:
        return AmendSpan{position, 0, none, inserted};
    case kAmendRemoveSel:
        return AmendSpan{position, FxRichTextLength(removed), removed, none};
    case kAmendBackspace:
        // The position is the caret before the key, so the removed unit lies in front of it: with
        // the caret at 5 the span is 4 to 5.
        return AmendSpan{position - 1, 1, removed, none};
    case kAmendBackspace2:
        return AmendSpan{position - 2, 2, removed, none};
    case kAmendDelete:
        return AmendSpan{position, 1, removed, none};
    case kAmendDelete2:
        return AmendSpan{position, 2, removed, none};
    case kAmendTypeOver:
    case kAmendPasteOver:
        return AmendSpan{position, FxRichTextLength(removed), removed, inserted};
    default:
        return std::nullopt;
    }
}

} // namespace

// Positions are absolute, so the text must be just as it was before the amendment; the group
// ensures this by going through its actions in strict order.
int CFxTextAmendAction::Apply(FxRichEditText& edit, bool hideSelection) const {
    if (hideSelection)
        edit.SetRedraw(false);
    if (const std::optional<AmendSpan> span = spanOf(kind, position, removed, inserted))
        replaceRange(edit, span->start, span->start + span->units, span->after);
    if (hideSelection)
        edit.SetRedraw(true);
    return 1;
}

int CFxTextAmendAction::Revert(FxRichEditText& edit, bool hideSelection) const {
    if (hideSelection)
        edit.SetRedraw(false);
    // The span now holds the new text, so its length comes from after and not from units. With
    // "abc" at 3 typed over by "x", Apply replaces 3 to 6, while Revert replaces 3 to 4.
    if (const std::optional<AmendSpan> span = spanOf(kind, position, removed, inserted))
        replaceRange(edit, span->start, span->start + FxRichTextLength(span->after), span->before);
    if (hideSelection)
        edit.SetRedraw(true);
    return 1;
}

int CFxTextAmendAction::Classify(FxRichEditText& edit, int key, bool ctrlDown, std::string& pendingText,
                                 bool isVersion10, FxClipboard& clipboard, edt::CEdtPrompts& prompts,
                                 int lastSel[2]) {
    const bool paste = ctrlDown && key == 'V';
    const bool copy = ctrlDown && key == 'C';
    const bool cut = ctrlDown && key == 'X';
    const bool selectAll = ctrlDown && key == 'A';
    // Navigation keys leave before lastSel and the fields of the action are touched. The four
    // arrow keys have consecutive codes from VK_LEFT to VK_DOWN.
    if (!selectAll &&
        (key == edt::VK_END || key == edt::VK_HOME || (key >= edt::VK_LEFT && key <= edt::VK_DOWN)))
        return kClassNavigation;
    if (key == edt::VK_SHIFT || key == edt::VK_CONTROL)
        return kClassConsumed;

    int s = 0, e = 0;
    edit.GetSel(s, e);
    // A key code from 0x80 up on a selection stores the selected text in pendingText and leaves
    // lastSel alone, so everything below works with the selection remembered from an earlier key.
    // This method never clears pendingText.
    if (key >= 0x80 && s < e) {
        pendingText = edit.GetTextRange(s, e);
    } else {
        lastSel[0] = s;
        lastSel[1] = e;
    }
    s = lastSel[0];
    e = lastSel[1];
    position = s;
    const std::string selected = s < e ? edit.GetTextRange(s, e) : std::string();
    removed.clear();
    inserted.clear();

    if (copy) {
        // A version-1.0 control already has CR LF breaks in its text; otherwise the bare CR is
        // expanded for other programs.
        if (!selected.empty())
            clipboard.SetText(isVersion10 ? selected : withCrLf(selected));
        return kClassConsumed;
    }
    if (cut) {
        if (!selected.empty())
            clipboard.SetText(isVersion10 ? selected : withCrLf(selected));
        // Without a selection there is nothing to remove, and an action here would only add an
        // empty undo step.
        if (s == e)
            return kClassConsumed;
        kind = kAmendRemoveSel;
        removed = selected;
        return kClassAction;
    }
    if (selectAll) {
        edit.SetSel(0, -1);
        return kClassConsumed;
    }
    if (key == edt::VK_BACK) {
        if (s < e) {
            kind = kAmendRemoveSel;
            removed = selected;
            return kClassAction;
        }
        // At the start of the text there is no unit before the caret to read or remove.
        if (s == 0)
            return kClassConsumed;
        kind = kAmendBackspace;
        removed = edit.GetTextRange(s - 1, s);
        return kClassAction;
    }
    if (key == edt::VK_TAB) {
        kind = kAmendInsert;
        inserted = "\t";
        return kClassAction;
    }
    if (key == edt::VK_DELETE) {
        if (s < e) {
            kind = kAmendRemoveSel;
            removed = selected;
            return kClassAction;
        }
        if (s >= FxRichEditGetTextLength(edit))
            return kClassConsumed;
        kind = kAmendDelete;
        removed = edit.GetTextRange(s, s + 1);
        return kClassAction;
    }
    // Waiting text in pendingText sends even an empty selection on to the type-over path below.
    if (s == e && pendingText.empty()) {
        // A plain key leaves kind as it was and both texts empty; only position is set.
        if (!paste)
            return kClassPlainKey;
        const std::string text = clipboard.GetText();
        if (text.size() > kMaxPasteBytes) {
            prompts.Message("Too much to paste", "Paste");
            return kClassConsumed;
        }
        kind = kAmendPaste;
        inserted = text;
        return kClassAction;
    }
    removed = selected;
    if (paste) {
        kind = kAmendPasteOver;
        inserted = clipboard.GetText();
        return kClassAction;
    }
    // A key-down brings a key code and not the typed character, so inserted is still empty here.
    kind = kAmendTypeOver;
    return kClassTypeOver;
}

// Adds an amendment that is already in the text, as m_done counts it at once. Undone actions are
// dropped first, since their positions no longer fit: with 5 actions and 3 done, 2 go and the new
// one becomes the fourth.
void CFxTextAmendActionGroup::Push(std::unique_ptr<CFxTextAmendAction> action) {
    m_actions.resize(static_cast<std::size_t>(m_done));
    m_actions.push_back(std::move(action));
    m_done = static_cast<int>(m_actions.size());
}

void CFxTextAmendActionGroup::ResetActions() {
    m_done = 0;
    m_actions.clear();
}

int CFxTextAmendActionGroup::UndoGroup(FxRichEditText& edit, bool joinTyping, bool hideSelection,
                                       int* firstLine) {
    if (!CanUndo())
        return 0;
    if (hideSelection)
        edit.SetRedraw(false);
    int result = 0;
    bool first = true;
    while (m_done > 0) {
        const CFxTextAmendAction& action = *m_actions[static_cast<std::size_t>(m_done - 1)];
        // Read before the first revert, while the position still refers to the text as the action
        // left it.
        if (first && firstLine)
            *firstLine = edit.LineFromChar(action.position);
        first = false;
        // Passes false so that redrawing is not switched on again between the actions of a group.
        result = action.Revert(edit, false);
        --m_done;
        // The mark sits on the first action of a group, so it is tested after that action is
        // reverted. With marks new, join, join typing, one call undoes all 3 when joinTyping is
        // set, otherwise only the last.
        if (!result || action.mark == kMarkNewGroup || (action.mark == kMarkJoinTyping && !joinTyping))
            break;
    }
    if (hideSelection)
        edit.SetRedraw(true);
    return result;
}

int CFxTextAmendActionGroup::RedoGroup(FxRichEditText& edit, bool joinTyping, bool hideSelection,
                                       int* firstLine) {
    if (!CanRedo())
        return 0;
    if (hideSelection)
        edit.SetRedraw(false);
    bool first = true;
    const int size = static_cast<int>(m_actions.size());
    while (m_done < size) {
        const CFxTextAmendAction& action = *m_actions[static_cast<std::size_t>(m_done)];
        if (first && firstLine)
            *firstLine = edit.LineFromChar(action.position);
        first = false;
        const int ok = action.Apply(edit, false);
        ++m_done;
        if (m_done == size || !ok)
            break;
        // Redo has to look ahead, because a group ends where the next action's mark starts
        // another. The first action is applied whatever its mark.
        const int next = m_actions[static_cast<std::size_t>(m_done)]->mark;
        if (next == kMarkNewGroup || (next == kMarkJoinTyping && !joinTyping))
            break;
    }
    if (hideSelection)
        edit.SetRedraw(true);
    return 1;
}

// A letter followed by a digit gives false, as neither test holds for both texts.
bool CFxTextAmendActionGroup::JoinsTyping(const std::string& previous, const std::string& current) {
    const bool words = FxIsWordText(previous, false, false) && FxIsWordText(current, false, false);
    const bool digits =
        !previous.empty() && !current.empty() && FxIsAllDigits(previous) && FxIsAllDigits(current);
    return words || digits;
}

} // namespace kq::qnt
