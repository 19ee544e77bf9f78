// The rich edit's keys: the engine's rules run before the control sees a key-down, and the caret
// movement of the arrow keys.
#include "editor/richengine/CQntRichEditCtrl.h"

#include "editor/engine/CEdtHostMessage.h"
#include "editor/engine/VirtualKeys.h"
#include "editor/richengine/CQntNoteEnvironment.h"
#include "editor/richengine/FxRichClipboard.h"
#include "editor/richengine/RichEditUtil.h"
#include "editor/richengine/RichEngineServices.h"
#include "framework/qt/FxQtText.h"

#include <QKeyEvent>

#include <algorithm>
#include <cstdlib>

namespace kq::qnt {

// Qt gives letters, digits and the space their ASCII values, which the virtual-key codes share, so
// these pass unchanged. Both Enter keys give one code, and Backtab counts as Tab, with
// keyPressEvent supplying the Shift.
int FxVirtualKeyOf(int qtKey, const QString& text) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) ||
        qtKey == Qt::Key_Space)
        return qtKey;
    switch (qtKey) {
    case Qt::Key_Backspace:
        return edt::VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return edt::VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return edt::VK_RETURN;
    case Qt::Key_Shift:
        return edt::VK_SHIFT;
    case Qt::Key_Control:
        return edt::VK_CONTROL;
    case Qt::Key_Escape:
        return edt::VK_ESCAPE;
    case Qt::Key_End:
        return edt::VK_END;
    case Qt::Key_Home:
        return edt::VK_HOME;
    case Qt::Key_Left:
        return edt::VK_LEFT;
    case Qt::Key_Up:
        return edt::VK_UP;
    case Qt::Key_Right:
        return edt::VK_RIGHT;
    case Qt::Key_Down:
        return edt::VK_DOWN;
    case Qt::Key_Delete:
        return edt::VK_DELETE;
    case Qt::Key_F3:
        return edt::VK_F3;
    default:
        break;
    }
    // Any other key that types something visible, such as ';', gets this one code, so the rules
    // learn that text is coming but not which. A key without text, such as F5, gives 0.
    if (!text.isEmpty() && text.at(0).isPrint())
        return edt::VK_OEM_1;
    return 0;
}

void CQntRichEditCtrl::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    int key = FxVirtualKeyOf(event->key(), event->text());
    bool ctrl = (mods & Qt::ControlModifier) != 0;
    bool shift = (mods & Qt::ShiftModifier) != 0 || event->key() == Qt::Key_Backtab;
    // The clipboard's other keys stand for the letters the rules know.
    if (event->key() == Qt::Key_Insert && (ctrl || shift)) {
        key = ctrl ? 'C' : 'V';
        ctrl = true;
        shift = false;
    } else if (event->key() == Qt::Key_Delete && shift && !ctrl) {
        key = 'X';
        ctrl = true;
        shift = false;
    }
    // A key press ends the wait for an echo; otherwise the same text composed again later could be
    // dropped as one.
    m_imeEcho.Forget();
    const bool consumed = PreTranslateKeyDown(key, shift, ctrl);
    if (consumed)
        return;
    // A line break is always a new paragraph, never a soft break inside one; a character the code
    // page lacks is typed as the '?' that storing it writes.
    const Qt::KeyboardModifiers passed = key == edt::VK_RETURN ? mods & ~Qt::ShiftModifier : mods;
    const QString text = FxStorableQString(event->text());
    // The toolkit gets the original event unless the Shift or the text had to change; only then is
    // a replacement built from its parts.
    if (passed == mods && text == event->text()) {
        QTextEdit::keyPressEvent(event);
    } else {
        QKeyEvent typed(QEvent::KeyPress, event->key(), passed, text, event->isAutoRepeat(), event->count());
        QTextEdit::keyPressEvent(&typed);
    }
    FlushChange();
}

void CQntRichEditCtrl::keyReleaseEvent(QKeyEvent* event) {
    const int key = FxVirtualKeyOf(event->key(), event->text());
    QTextEdit::keyReleaseEvent(event);
    // Queued, so the tooltip is renewed after this event has been dealt with and looks at the
    // settled caret and text.
    QMetaObject::invokeMethod(
        this, [this, key] { OnRenewEWindow(key); }, Qt::QueuedConnection);
}

// Runs the engine's rules in a fixed order: F3, Esc, Ctrl commands, block indent, the read-only
// barrier, then Classify. True means the key is finished; false lets keyPressEvent hand it to
// QTextEdit.
bool CQntRichEditCtrl::PreTranslateKeyDown(int key, bool shift, bool ctrl) {
    // The Ctrl state of this key press; a context-menu command counts as Ctrl held.
    struct CtrlState {
        // The destructor clears the flag on each of the many return paths, so no Ctrl state leaks
        // into the next key.
        bool& flag;
        ~CtrlState() { flag = false; }
    } ctrlState{m_ctrlDown};
    m_ctrlDown = ctrl;
    // Read before any rule moves the caret, as it cannot be recovered afterwards.
    m_lineBeforeKey = LineFromChar(-1);
    int s = 0, e = 0;
    GetSel(s, e);
    if (m_engine && (key == edt::VK_BACK || key == edt::VK_RETURN || key == edt::VK_END ||
                     key == edt::VK_HOME || key == edt::VK_UP || key == edt::VK_DOWN))
        m_engine->FireChangeLineIfNecessary();
    if (m_engine && key == edt::VK_F3 && m_engine->Environment().GetInt(kEnvF3Find, 0) != 0 &&
        !m_engine->GetLastFindText().empty()) {
        // The search leaves out the current selection, so the match just found is not found again.
        // With 10..14 selected, F3 searches from 14 to the end and Shift+F3 searches 0..10.
        if (shift)
            m_engine->FindOneStep(0, s, m_engine->GetLastFindText(), m_engine->GetLastMatchCase(),
                                  m_engine->GetLastWholeWord(), 0, 1, 1);
        else
            m_engine->FindOneStep(e, FxRichEditGetTextLength(*this), m_engine->GetLastFindText(),
                                  m_engine->GetLastMatchCase(), m_engine->GetLastWholeWord(), 1, 1, 1);
        return true;
    }
    m_lastKey = key;
    if (key == edt::VK_ESCAPE) {
        SetSel(e, e);
        return true;
    }
    // Taken into a local because it covers the menu as well as the keyboard, and m_menuCommand is
    // cleared further down while the value is still needed.
    const bool control = IsControlKeyPressed() != 0;
    if (control && m_engine) {
        switch (key) {
        case 'F':
            m_engine->i_Find();
            return true;
        case 'H':
            m_engine->i_Replace();
            return true;
        case 'L':
            m_engine->i_GotoLineAsk();
            return true;
        case 'P':
            m_engine->i_Preference();
            return true;
        case 'Y':
            ExecRedo();
            return true;
        case 'Z':
            ExecUndo();
            return true;
        default:
            break;
        }
    }
    // BlockIndent declines a selection within one line, and the Tab then goes on to the rules
    // below.
    if (key == edt::VK_TAB && BlockIndent(shift, s, e))
        return true;
    // These three never reach the toolkit: R is posted to the host when there is an engine, E and
    // J do nothing.
    if (control && (key == 'R' || key == 'E' || key == 'J')) {
        if (key == 'R' && m_engine)
            m_engine->PostToHost(edt::WM_EDT_PRESSRKEY);
        return true;
    }
    // In a read-only control only copy, select all and caret movement get past this point. Find,
    // go to line and the other commands above have already returned.
    if (isReadOnly() && !(control && (key == 'C' || key == 'A')) && key != edt::VK_LEFT &&
        key != edt::VK_RIGHT && key != edt::VK_UP && key != edt::VK_DOWN && key != edt::VK_HOME &&
        key != edt::VK_END)
        return true;

    auto action = std::make_unique<CFxTextAmendAction>();
    FxSystemClipboard systemClipboard;
    FxClipboard& clipboard = m_engine ? m_engine->Clipboard() : static_cast<FxClipboard&>(systemClipboard);
    // Without an engine nothing is classified and the result stays 0.
    int result = 0;
    if (m_engine)
        result = action->Classify(*this, key, control, m_pendingReplacedText, IsRichEdit10(), clipboard,
                                  m_engine->Prompts(), m_lastSel);
    m_lastClassification = result;
    m_menuCommand = 0;
    switch (result) {
    case kClassNavigation:
        // The four arrow codes are consecutive, left, up, right, down, so one range test covers
        // them. With Shift held the toolkit moves the caret, as ProcessArrowKey would collapse the
        // selection instead of extending it.
        if (!shift && key >= edt::VK_LEFT && key <= edt::VK_DOWN) {
            if (ProcessArrowKey(key, s, e)) {
                OnMayTransferLine(true);
                return true;
            }
        }
        // The toolkit does the End or Home movement itself; only the column that Up and Down aim
        // for is set here, at the line's end or at 0.
        if (key == edt::VK_END) {
            int x = 0, y = 0;
            const int line = LineFromChar(e);
            PosFromChar(LineIndex(line) + LineLength(line), x, y);
            m_goalX = x;
        } else if (key == edt::VK_HOME) {
            m_goalX = 0;
        }
        return false;
    case kClassConsumed:
        return true;
    case kClassAction:
        ApplyClassifiedAction(std::move(action));
        return true;
    default:
        return false;
    }
}

void CQntRichEditCtrl::ApplyClassifiedAction(std::unique_ptr<CFxTextAmendAction> action) {
    const int c = LineFromChar(-1);
    // Push takes ownership and leaves the unique_ptr empty, so the plain pointer is kept for the
    // Apply that follows.
    CFxTextAmendAction* applied = action.get();
    Push(std::move(action));
    // Notifications are off because the action is already in the undo list, and drawing is off
    // until the lines have their colours.
    SetChangeNotify(false);
    SetRedraw(false);
    applied->Apply(*this, false);
    const int now = LineFromChar(-1);
    RecolourLines(std::min(c, now), std::max(c, now), false);
    SetChangeNotify(true);
    SetRedraw(true);
    // The host learns of every change of the text, these included.
    if (m_engine)
        m_engine->FireChangeTextIfNecessary();
}

bool CQntRichEditCtrl::BlockIndent(bool shift, int s, int e) {
    const int first = LineFromChar(s);
    int last = LineFromChar(e);
    if (e == LineIndex(last))
        --last;
    if (!(first < last))
        return false;
    SetChangeNotify(false);
    SetRedraw(false);
    bool recorded = false;
    for (int i = first; i <= last; ++i) {
        // Looked up afresh for each line, as every tab put in or taken out above has moved the
        // later lines by one.
        const int pos = LineIndex(i);
        auto action = std::make_unique<CFxTextAmendAction>();
        action->position = pos;
        if (!shift) {
            action->kind = kAmendInsert;
            // Shift+Tab takes away one leading tab and nothing else; a line that starts with
            // blanks or text is skipped.
            action->inserted = "\t";
        } else if (GetTextRange(pos, pos + 1) == "\t") {
            action->kind = kAmendDelete;
            action->removed = "\t";
        } else {
            continue;
        }
        // The first edit opens an undo group and the others join it, so one undo reverts the whole
        // block. The test is on recorded rather than on the first line, because Shift+Tab may skip
        // that line.
        action->mark = recorded ? kMarkJoin : kMarkNewGroup;
        recorded = true;
        action->Apply(*this, false);
        Push(std::move(action));
    }
    // Whole lines are selected afterwards, up to but not including the last break, so the block is
    // ready for another Tab.
    SetSel(LineIndex(first), LineIndex(last) + LineLength(last));
    SetChangeNotify(true);
    SetRedraw(true);
    if (recorded && m_engine)
        m_engine->FireChangeTextIfNecessary();
    // The key counts as handled even when no line had a tab to remove; the selection must not be
    // replaced by a typed tab.
    return true;
}

int CQntRichEditCtrl::ProcessArrowKey(int key, int s, int e) {
    const int length = FxRichEditGetTextLength(*this);
    int x = 0, y = 0;
    auto caretTo = [this](int p) { SetSel(p, p); };
    switch (key) {
    case edt::VK_LEFT: {
        // With a selection, Left goes to its start and Right to its end without a further step:
        // 4..9 gives 4 or 9. Otherwise the caret moves by one and stops at the ends of the text.
        const int p = s < e ? s : std::max(0, s - 1);
        caretTo(p);
        PosFromChar(p, x, y);
        m_goalX = x;
        return 1;
    }
    case edt::VK_RIGHT: {
        const int p = s < e ? e : std::min(length, s + 1);
        caretTo(p);
        PosFromChar(p, x, y);
        m_goalX = x;
        return 1;
    }
    case edt::VK_UP:
    case edt::VK_DOWN: {
        const int line = LineFromChar(e);
        const bool up = key == edt::VK_UP;
        // With no line to go to, the caret stays on its line, but a selection still collapses, to
        // its start for Up and to its end for Down.
        if (up && line == 0) {
            caretTo(s);
            return 1;
        }
        if (!up && line >= GetLineCount() - 1) {
            caretTo(e);
            return 1;
        }
        PosFromChar(e, x, y);
        // The wanted column only grows during vertical moves, so short lines do not lose it: from
        // x = 80 through a line ending at 30, the next line is again searched for 80. Left, Right,
        // Home and End set it anew.
        m_goalX = std::max(m_goalX, x);
        const int target = up ? line - 1 : line + 1;
        const int first = LineIndex(target);
        int best = first, bestDistance = -1;
        // Measures each caret position of the target line, the one after its last character
        // included, so an empty line still offers one. On a tie the earlier position wins: for
        // column 50, x = 44 is kept over x = 56.
        for (int p = first; p <= first + LineLength(target); ++p) {
            PosFromChar(p, x, y);
            const int d = std::abs(x - m_goalX);
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = p;
            }
        }
        caretTo(best);
        return 1;
    }
    default:
        return 0;
    }
}

int CQntRichEditCtrl::GetCaretCharIndex(int, int e, int) const {
    return e;
}

} // namespace kq::qnt
