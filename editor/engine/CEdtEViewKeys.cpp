// The view's keys: the key dispatcher, typed characters, block indenting and the automatic indent,
// the keyboard events and the focus.
#include "editor/engine/CEdtEView.h"

#include "editor/engine/CEdtSuggestPopup.h"
#include "editor/engine/EngineServices.h"
#include "editor/engine/FindText.h"
#include "editor/engine/VirtualKeys.h"
#include "platform/CodePage.h"

#include <QKeyEvent>

#include <utility>

namespace kq::edt {

namespace {

// The key code of a Qt key, 0 for keys the editor does not name.
int virtualKeyOf(int key) {
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_F3:
        return VK_F3;
    default:
        break;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + (key - Qt::Key_0);
    return 0;
}

// The context-menu command that Ctrl with a letter gives as well, 0 for none.
int menuCommandOfCtrlLetter(int vk) {
    static constexpr std::pair<int, int> kCommands[] = {
        {'A', ID_ME_SELECTALL}, {'F', ID_ME_FIND},       {'H', ID_ME_REPLACE},
        {'L', ID_ME_GOTOLINE},  {'P', ID_ME_PREFERENCE}, {'V', ID_ME_PASTE},
        {'X', ID_ME_CUT},       {'Y', ID_ME_REDO},       {'Z', ID_ME_UNDO},
    };
    for (const auto& [letter, id] : kCommands)
        if (letter == vk)
            return id;
    return 0;
}

} // namespace

bool CEdtEView::PreTranslateKey(int vk, bool shift, bool ctrl) {
    if (!m_isMain)
        return true;
    InitDSCRPos();
    if (m_popup) {
        const int accept = MainOptions().GetInt(kOptAcceptKey, 0);
        const int acceptKey = accept == 0 ? VK_TAB : accept == 1 ? VK_RETURN : -1;
        if (vk == VK_UP || vk == VK_DOWN) {
            const int row = m_popup->CurrentRow();
            if ((vk == VK_UP && row <= 0) || (vk == VK_DOWN && row >= m_popup->Count() - 1)) {
                CloseSuggestPopup();
            } else {
                m_popup->SetCurrentRow(vk == VK_UP ? row - 1 : row + 1);
                return true;
            }
        } else if (vk == VK_PRIOR || vk == VK_NEXT || vk == VK_LEFT || vk == VK_RIGHT) {
            CloseSuggestPopup();
        } else if (vk == acceptKey) {
            acceptCandidate();
            return true;
        } else if (vk == VK_RETURN) {
            CloseSuggestPopup();
        }
    }
    if (vk == VK_ESCAPE) {
        ClearAnchor();
        ICMove_(1, 1, kScrollNow, 1, 1);
        EVDrawAll();
        DestroyHelpTip();
        CloseSuggestPopup();
        return true;
    }
    if (vk == VK_TAB && !IsEmpty()) {
        const CEdtNPosition b = GetBegin();
        const CEdtNPosition e = GetEnd();
        const int endLine = e.m_char == 0 ? e.m_line - 1 : e.m_line;
        const bool wholeLine = b.m_char == 0 && e.m_char == 0 && e.m_line == b.m_line + 1;
        if (endLine > b.m_line || wholeLine) {
            indentBlock(shift);
            return true;
        }
    }
    if (ctrl && vk >= 'A' && vk <= 'Z') {
        switch (vk) {
        case 'C':
            // With nothing chosen, the copy key takes the caret's line (the menu's copy does not).
            QCSave(1);
            return true;
        case 'D':
            m_gotoDefinitionLine = -1;
            OnXDGo();
            return true;
        case 'R':
            PostToHost(WM_EDT_PRESSRKEY);
            return true;
        default:
            if (const int id = menuCommandOfCtrlLetter(vk)) {
                OnCommand(id);
                return true;
            }
            break;
        }
    }
    if (vk == VK_F3 && MainOptions().GetInt(kOptF3Find, 0) && !m_lastFindText.empty()) {
        stcFINDGJCHAR request;
        request.text = m_lastFindText;
        request.flags = static_cast<unsigned>(m_findFlags);
        request.length = static_cast<int>(platform::charCount(m_lastFindText));
        if (m_findFlags & FR_DOWN) {
            request.start = GetEnd();
            GetLastNPosition(request.end);
        } else {
            request.start = GetBegin();
            request.end.SetNPosition(0, 0);
        }
        FindOneStep(*this, request, 1, 0);
        return true;
    }
    switch (vk) {
    case VK_RETURN:
        enterWithIndent();
        return true;
    case VK_DELETE:
        AsVEdit(0, VK_DELETE, 0, 0, 0, 1);
        return true;
    case VK_TAB:
        AsVEdit(0, VK_TAB, 1, 0, 0, 1);
        return true;
    case VK_INSERT:
        m_editMode = m_editMode == 1 ? 2 : 1;
        CreateEditCaret();
        return false;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
        NavigateKey(vk, shift, ctrl);
        return true;
    default:
        return false;
    }
}

void CEdtEView::OnChar(unsigned char lead, unsigned char code) {
    if (!m_isMain)
        return;
    AsVEdit(lead, code, 1, 0, 0, 1);
}

void CEdtEView::OnKeyUp(int vk) {
    if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN || vk == VK_LBUTTON ||
        vk == VK_RBUTTON || vk == VK_PROCESSKEY) {
        if (!m_popup)
            DestroyHelpTip();
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, vk] { OnRenewEPAWindow(vk); }, Qt::QueuedConnection);
}

void CEdtEView::indentBlock(bool unindent) {
    const CEdtNPosition b = GetBegin();
    const CEdtNPosition e = GetEnd();
    const int first = b.m_line;
    const int last = e.m_char == 0 ? e.m_line - 1 : e.m_line;
    for (int l = first; l <= last; ++l) {
        m_caret.SetNPosition(l, 0);
        m_anchor.SetNPosition(l, 0);
        const CEdtXJChar* line = XJCIndexToXJChar_(l);
        if (!line)
            continue;
        if (!unindent) {
            if (line->GetCount() < kMaxLineChars)
                AsVEdit(0, VK_TAB, 1, 0, 1, 0);
        } else if (line->GetCount() > 0 && line->CellAt(0).lead == 0 && line->CellAt(0).ch == '\t') {
            AsVEdit(0, VK_DELETE, 0, 0, 1, 0);
        }
    }
    if (CEdtYUStep* step = GetLastYUStep())
        step->m_chained = 0;
    m_anchor.SetNPosition(first, 0);
    if (!unindent && last < GetLineCount() - 1)
        m_caret.SetNPosition(last + 1, 0);
    else
        m_caret.SetNPosition(last, XJCIndexToJCCount_(last, 0));
    ICMove_(1, 1, kScrollNone, 0, 0);
    EVDrawTLines(first, last + 1, 1, 0, nullptr);
}

void CEdtEView::enterWithIndent() {
    const CEdtXJChar* line = m_caret.m_line >= 0 ? XJCIndexToXJChar_(m_caret.m_line) : nullptr;
    if (MainOptions().GetInt(kOptAutoIndent, 1) && line && Options().m_tabSize >= 1) {
        const int tab = Options().m_tabSize;
        const std::string before = line->GUJCPressXJCharPart(0, std::min(m_caret.m_char, line->GetCount()));
        const int skip = static_cast<int>(before.size());
        const int w =
            CEdtGXJChar::XJCharToFSACount(*line, tab, 0) - CEdtGXJChar::XJCharToFSACount(*line, tab, skip);
        if (w > 0) {
            const CEdtFCState kept = *this;
            AsVEdit(0, VK_RETURN, 0, 0, 1, 0);
            for (int i = 0; i < w / tab; ++i)
                AsVEdit(0, VK_TAB, 1, 0, 1, 0);
            for (int i = 0; i < w % tab; ++i)
                AsVEdit(0, ' ', 1, 0, 1, 0);
            if (CEdtYUStep* step = GetLastYUStep())
                step->m_chained = 0;
            KEVDraw("102", 1, &kept, 0, 1);
            return;
        }
    }
    AsVEdit(0, VK_RETURN, 0, 0, 0, 1);
}

// Keyboard events.

bool CEdtEView::event(QEvent* event) {
    // Tab and Shift+Tab are the editor's, not the focus chain's.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Every key the editor handles reaches it before the host's shortcuts.
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void CEdtEView::keyPressEvent(QKeyEvent* event) {
    event->accept();
    m_imeEcho.Forget();
    m_lastImeResult.clear();
    if (!m_isMain)
        return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int vk = virtualKeyOf(event->key());
    if (vk && m_composing)
        FinishComposition();
    if (vk && PreTranslateKey(vk, shift || event->key() == Qt::Key_Backtab, ctrl))
        return;
    // Untranslated keys become typed characters.
    const QString text = event->text();
    if (text.isEmpty())
        return;
    // Alt with a key is a menu or window command, never a character; Ctrl types only the control
    // character of a letter, as the keyboard translation gives it (Ctrl+I a tab, Ctrl+M a line
    // break; the editing operation ignores the others).
    if (event->modifiers() & Qt::AltModifier)
        return;
    for (QChar ch : text) {
        if (ctrl && !(ch.unicode() < 0x80 && ch.isLetter()))
            continue;
        if (ctrl)
            ch = QChar(ch.toUpper().unicode() & 0x1F);
        const std::string bytes = platform::fromUtf8(QString(ch).toStdString());
        if (bytes.size() == 2 && platform::isLeadByte(static_cast<unsigned char>(bytes[0])))
            OnChar(static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1]));
        else if (bytes.size() == 1)
            OnChar(0, static_cast<unsigned char>(bytes[0]));
    }
}

void CEdtEView::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    if (event->isAutoRepeat() || !m_isMain)
        return;
    // Keys the editor does not name are released as a code no named key has.
    OnKeyUp(virtualKeyOf(event->key()) ? virtualKeyOf(event->key()) : 0xFF);
}

void CEdtEView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    CreateEditCaret();
}

void CEdtEView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    HideEditCaret();
    // A syllable still shown is finished where it stands. One that the toolkit handed over as the
    // focus left may come once more from the engine when it is reset; should it arrive here after
    // the user came back, it is dropped.
    if (m_composing)
        FinishComposition();
    else if (!m_lastImeResult.empty())
        m_imeEcho.Expect(m_lastImeResult);
    // The pop-ups take no focus, so the user has gone to another widget or window: they would
    // otherwise stay on top of it.
    ClosePopups();
}

} // namespace kq::edt
