// Undo and redo of the rich-text engine: one text amendment, the list of them with its done
// count and groups, and the classification of a key press before the control sees it.
#pragma once

#include "editor/richengine/FxRichEditText.h"

#include <memory>
#include <string>
#include <vector>

namespace kq::edt {
class CEdtPrompts;
}

namespace kq::qnt {

// What an amendment did.
enum TextAmendKind : int {
    kAmendInsert = 1,     // inserted without a selection (typing, Tab, indentation)
    kAmendPaste = 2,      // pasted without a selection
    kAmendRemoveSel = 3,  // Cut, Backspace or Delete on a selection
    kAmendBackspace = 4,  // one unit before the caret
    kAmendBackspace2 = 5, // two bytes before the caret (version-1.0 control)
    kAmendDelete = 6,     // one unit at the caret; one line of a block unindent
    kAmendDelete2 = 7,    // two units at the caret (version-1.0 control)
    kAmendTypeOver = 8,   // typed over a selection
    kAmendPasteOver = 9   // pasted over a selection
};

// How an amendment joins the one before it.
enum TextAmendMark : int { kMarkNewGroup = 1, kMarkJoin = 2, kMarkJoinTyping = 3 };

// Results of classifying a key.
enum : int {
    kClassNavigation = 1,
    kClassConsumed = 2,
    kClassAction = 3,
    kClassPlainKey = 4,
    kClassTypeOver = 5
};

// Longest clipboard text pasted into an empty selection.
inline constexpr std::size_t kMaxPasteBytes = 102400;

// The clipboard's plain text in the ANSI code page.
class FxClipboard {
public:
    virtual ~FxClipboard() = default;
    virtual std::string GetText() = 0;
    virtual bool SetText(const std::string& text) = 0;
};

class CFxTextAmendAction {
public:
    virtual ~CFxTextAmendAction() = default;

    int Apply(FxRichEditText& edit, bool hideSelection) const;
    int Revert(FxRichEditText& edit, bool hideSelection) const;

    // Classifies a key-down (virtual-key code) and fills this action; `lastSel` is the selection
    // remembered from the previous classification, updated here.
    int Classify(FxRichEditText& edit, int key, bool ctrlDown, std::string& pendingText, bool isVersion10,
                 FxClipboard& clipboard, edt::CEdtPrompts& prompts, int lastSel[2]);

    int kind = 0;
    int position = 0;
    std::string removed;
    std::string inserted;
    int mark = kMarkNewGroup;
};

class CFxTextAmendActionGroup {
public:
    virtual ~CFxTextAmendActionGroup() = default;

    void Push(std::unique_ptr<CFxTextAmendAction> action);
    bool CanUndo() const { return !m_actions.empty() && m_done > 0; }
    bool CanRedo() const { return !m_actions.empty() && m_done < static_cast<int>(m_actions.size()); }
    void ResetActions();
    // Undoes back to the start of a group; firstLine receives the line of the first action.
    int UndoGroup(FxRichEditText& edit, bool joinTyping, bool hideSelection, int* firstLine);
    int RedoGroup(FxRichEditText& edit, bool joinTyping, bool hideSelection, int* firstLine);

    // Typed texts that undo as one word: both letters and double-byte bytes only, or both digits.
    static bool JoinsTyping(const std::string& previous, const std::string& current);

    int GetActionCount() const { return static_cast<int>(m_actions.size()); }
    int GetDoneCount() const { return m_done; }
    const CFxTextAmendAction* LastAction() const {
        return m_done > 0 ? m_actions[m_done - 1].get() : nullptr;
    }

protected:
    std::vector<std::unique_ptr<CFxTextAmendAction>> m_actions;
    int m_done = 0;
};

} // namespace kq::qnt
