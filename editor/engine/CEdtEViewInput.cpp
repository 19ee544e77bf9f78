// The view's input: the key dispatcher, caret navigation, typed characters, the mouse, the input
// method, the clipboard and the context menu.
#include "editor/engine/CEdtEView.h"

#include "editor/engine/CEdtMWindow.h"
#include "editor/engine/CEdtQtFonts.h"
#include "editor/engine/CEdtSuggestPopup.h"
#include "editor/engine/CFxToolTipCtrl.h"
#include "editor/engine/CaretNavigation.h"
#include "editor/engine/EngineUtil.h"
#include "editor/engine/FindText.h"
#include "editor/engine/VirtualKeys.h"
#include "editor/engine/WordPicking.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>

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
    // Letters and digits have no table entry because their key codes equal their ASCII values: the
    // offset from Key_A is added to 'A', so Key_C gives 'A' + 2, which is 'C'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + (key - Qt::Key_0);
    return 0;
}

} // namespace

// Key dispatch.

bool CEdtEView::PreTranslateKey(int vk, bool shift, bool ctrl) {
    // The result tells keyPressEvent whether the key is used up: true ends its handling, false
    // lets the key's text be typed. The order of the tests matters, since the completion list gets
    // the key first, then Escape, block indent, the Ctrl letters, F3 and last the plain keys.
    if (!m_isMain)
        return true;
    InitDSCRPos();
    if (m_popup) {
        const int accept = MainOptions().GetInt(kOptAcceptKey, 0);
        // Option value 0 makes Tab the accepting key and 1 makes it Enter. Any other value gives
        // -1, which no key code equals, so no key accepts a candidate.
        const int acceptKey = accept == 0 ? VK_TAB : accept == 1 ? VK_RETURN : -1;
        if (vk == VK_UP || vk == VK_DOWN) {
            const int row = m_popup->CurrentRow();
            // Moving past either end of the list closes it and does not return, so the same key
            // press goes on to NavigateKey and moves the caret. With 5 rows, Down on row 4 leaves
            // the list, while Down on row 3 only selects row 4.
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
            // Enter that is not the accepting key closes the list and still breaks the line
            // further down.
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
    // A Ctrl letter without a case here leaves the switch and ends in the default of the last one,
    // so the function returns false and keyPressEvent may still type its control character.
    if (ctrl && vk >= 'A' && vk <= 'Z') {
        switch (vk) {
        case 'A':
            FChooseAll();
            return true;
        case 'C':
            QCSave(1);
            return true;
        case 'D':
            // BuildContextMenu may have left a target line here. Setting -1 makes OnXDGo look up
            // the word at the present caret.
            m_gotoDefinitionLine = -1;
            OnXDGo();
            return true;
        case 'F':
            if (m_engine)
                m_engine->k_Find();
            return true;
        case 'H':
            if (m_engine)
                m_engine->k_Replace();
            return true;
        case 'L':
            if (m_engine)
                m_engine->k_GotoLineAsk();
            return true;
        case 'P':
            if (m_engine)
                m_engine->k_Preference();
            return true;
        case 'R':
            PostToHost(WM_EDT_PRESSRKEY);
            return true;
        case 'V':
            QCLoad();
            return true;
        case 'X':
            // QCSave(0) is false when nothing is selected, and then nothing is deleted. Without
            // this test, Ctrl+X would delete at the caret without having filled the clipboard.
            if (QCSave(0))
                AsVEdit(0, VK_DELETE, 0, 0, 0, 1);
            return true;
        case 'Y':
            YRedo(1, 1);
            return true;
        case 'Z':
            YUndo(1, 1);
            return true;
        default:
            break;
        }
    }
    if (vk == VK_F3 && MainOptions().GetInt(kOptF3Find, 0) && !m_lastFindText.empty()) {
        stcFINDGJCHAR request;
        request.text = m_lastFindText;
        request.flags = static_cast<unsigned>(m_findFlags);
        // The length is in characters, so a double-byte character counts once although it takes
        // two bytes in the text.
        request.length = static_cast<int>(platform::charCount(m_lastFindText));
        // The search starts outside the selection on the side it moves towards, so a match that is
        // still selected is not found again. Downwards it runs from the selection's end to the end
        // of the text, upwards from its beginning to (0,0).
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
        // The mode alternates between 1 and 2, and any value other than 1 becomes 1. The caret is
        // created anew after the change, so it is built with the new mode already set.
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

// Releasing an arrow key only removes the help tip, and not even that while the completion list is
// open. Other keys, including the 0xFF that keyReleaseEvent passes for unnamed ones, renew the
// pop-up window for the text just typed.
void CEdtEView::OnKeyUp(int vk) {
    if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN || vk == VK_LBUTTON ||
        vk == VK_RBUTTON || vk == VK_PROCESSKEY) {
        if (!m_popup)
            DestroyHelpTip();
        return;
    }
    // The call is queued, so it runs from the event loop after the release has been handled. Since
    // the view is its context object, Qt drops the call if the view is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, vk] { OnRenewEPAWindow(vk); }, Qt::QueuedConnection);
}

void CEdtEView::NavigateKey(int vk, bool shift, bool ctrl) {
    if ((vk == VK_PRIOR || vk == VK_NEXT) && !ctrl) {
        // A page is nine tenths of the viewport, so some of the old text stays in sight: 500
        // pixels of height scroll by 450. The caret is then placed by the mouse pointer's
        // position, not by its own old place, and the selection is dropped.
        const int page = viewport()->height() * 9 / 10;
        const int amount = vk == VK_PRIOR ? -page : page;
        const int oldSy = ScrollY();
        const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
        ScrollToPosition(ScrollX(), oldSy + amount);
        CEdtNPosition pos;
        SBVRPointToNPosition_(Options(), pointer.x() + ScrollX(), pointer.y() + oldSy + amount, 1, pos);
        m_caret = pos;
        ClearAnchor();
        ICMove_(1, 1, kScrollNow, 0, 0);
        CreateEditCaret();
        EVDrawAll();
        return;
    }
    // Ctrl+Up and Ctrl+Down scroll the view by the font size and leave the caret alone unless it
    // falls outside. It then moves by one line, back towards the visible part.
    if ((vk == VK_UP || vk == VK_DOWN) && ctrl && !shift) {
        const int step = Options().m_fontSize;
        ScrollToPosition(ScrollX(), ScrollY() + (vk == VK_UP ? -step : step));
        const bool hadSelection = !IsEmpty();
        ClearAnchor();
        const int first = GetETXJCIndex();
        const int last = GetEBXJCIndex();
        const int h = Options().m_lineHeight;
        const bool below = (m_caret.m_line + 1) * h > ScrollY() + viewport()->height();
        const bool above = m_caret.m_line * h < ScrollY();
        int line = m_caret.m_line;
        if (below && m_caret.m_line != 0)
            line = m_caret.m_line - 1;
        else if (above && m_caret.m_line != GetLineCount() - 1)
            line = m_caret.m_line + 1;
        (void)first;
        (void)last;
        if (line != m_caret.m_line) {
            // The column is found from the remembered x, not from the old column, so the caret
            // keeps its horizontal place across lines of different lengths and tabs.
            m_caret.SetNPosition(line, CharacterUnderX(*this, line, m_rememberedX));
            ICMove_(1, 0, kScrollNone, 0, 0);
        }
        if (hadSelection)
            EVDrawAll();
        return;
    }
    const bool wasEmpty = IsEmpty();
    // The anchor must be planted before the caret moves: it becomes the fixed end of the new
    // selection. When a selection already exists, its anchor stays and the selection is extended.
    if (shift && wasEmpty)
        m_anchor = m_caret;
    const CEdtNPosition oldCaret = m_caret;
    const CEdtNPosition oldAnchor = m_anchor;
    ChangeFCNPositions(*this, vk, shift, ctrl);
    // The deferred scroll position is reset just before ICMove_ runs with kScrollDeferred, so
    // IsDSCRPosChanged below tells whether this very move asks for a scroll. AsMFCDrag_ relies on
    // the same order.
    InitDSCRPos();
    const bool horizontal = vk == VK_LEFT || vk == VK_RIGHT || vk == VK_HOME || vk == VK_END;
    ICMove_(1, horizontal ? 1 : 0, kScrollDeferred, 0, 0);
    const bool isEmpty = IsEmpty();
    // A non-zero edit time means that the typed line still waits for its late re-colour, which
    // works on the caret's line. Once the caret leaves, that would be the wrong line, so the wait
    // is cancelled and the old line is drawn here.
    if (wasEmpty && isEmpty && oldCaret.m_line != m_caret.m_line && !IsDSCRPosChanged() && m_lastEditTime) {
        m_lastEditTime = 0;
        EVDrawTLines(oldCaret.m_line, oldCaret.m_line, 1, 0, nullptr);
    }
    if (IsDSCRPosChanged()) {
        // When the view scrolls, the line-by-line redraws below are skipped.
        ScrollToDeferred();
        return;
    }
    if (wasEmpty && !isEmpty) {
        EVDrawTLines(oldCaret.m_line, m_caret.m_line, 0, 0, nullptr);
    } else if (!wasEmpty && !(oldCaret == m_caret && oldAnchor == m_anchor)) {
        if (isEmpty) {
            const int lo = std::min({oldCaret.m_line, oldAnchor.m_line, m_caret.m_line});
            const int hi = std::max({oldCaret.m_line, oldAnchor.m_line, m_caret.m_line});
            EVDrawTLines(lo, hi, 0, 0, nullptr);
        } else {
            // The anchor side has not changed, so only the lines between the old and the new caret
            // are redrawn. The two line numbers may come in descending order, as when the caret
            // moves up.
            EVDrawTLines(oldCaret.m_line, m_caret.m_line, 0, 0, nullptr);
        }
    }
}

void CEdtEView::indentBlock(bool unindent) {
    // Both ends are read before the loop, which overwrites caret and anchor on each line. Putting
    // them together at column 0 leaves no selection, so the edit acts on the start of that line
    // alone.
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
            // A full line is left as it is: one more character could move text to a new line, and
            // the line numbers of this loop would no longer fit.
            if (line->GetCount() < kMaxLineChars)
                AsVEdit(0, VK_TAB, 1, 0, 1, 0);
        } else if (line->GetCount() > 0 && line->CellAt(0).lead == 0 && line->CellAt(0).ch == '\t') {
            AsVEdit(0, VK_DELETE, 0, 0, 1, 0);
        }
    }
    // Each edit in the loop was recorded with chain 1. Clearing the flag on the last step ends the
    // group there, so one undo takes back the whole block.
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
    // The test for a tab size of at least 1 also guards the divisions by tab below.
    if (MainOptions().GetInt(kOptAutoIndent, 1) && line && Options().m_tabSize >= 1) {
        const int tab = Options().m_tabSize;
        const std::string before = line->GUJCPressXJCharPart(0, std::min(m_caret.m_char, line->GetCount()));
        const int skip = static_cast<int>(before.size());
        // The part before the caret is measured in bytes, since it is packed text. Taking the
        // count from that offset away from the count of the whole line keeps what lies behind the
        // caret out of the indent.
        const int w =
            CEdtGXJChar::XJCharToFSACount(*line, tab, 0) - CEdtGXJChar::XJCharToFSACount(*line, tab, skip);
        if (w > 0) {
            // The state before the edits is kept because they all run with redraw 0; KEVDraw then
            // gets it once at the end. The indent is typed as tabs first and spaces for the rest:
            // a width of 10 with a tab size of 4 gives two tabs and two spaces.
            const CEdtFCState kept = *this;
            AsVEdit(0, VK_RETURN, 0, 0, 1, 0);
            for (int i = 0; i < w / tab; ++i)
                AsVEdit(0, VK_TAB, 1, 0, 1, 0);
            for (int i = 0; i < w % tab; ++i)
                AsVEdit(0, ' ', 1, 0, 1, 0);
            // The line break and its indent were recorded with chain 1; ending the chain here
            // makes them one undo unit.
            if (CEdtYUStep* step = GetLastYUStep())
                step->m_chained = 0;
            KEVDraw("102", 1, &kept, 0, 1);
            return;
        }
    }
    AsVEdit(0, VK_RETURN, 0, 0, 0, 1);
}

// Selection and clipboard.

void CEdtEView::FChooseAll() {
    // The caret is the end at the top and the anchor the one at the bottom, so ICMove_, which
    // scrolls for the caret, shows the start of the text and not its end.
    m_caret.SetNPosition(0, 0);
    if (GetLineCount() > 0)
        GetLastNPosition(m_anchor);
    ICMove_(1, 1, kScrollNow, 0, 0);
    EVDrawAll();
}

void CEdtEView::QCLoad() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    const std::string text = platform::fromUtf8(data->text().toStdString());
    // The clipboard's text ends at its first NUL, as a C string does.
    const std::string bytes = text.substr(0, text.find('\0'));
    // With no NUL in the text, find returns npos and substr keeps all of it. Empty text stops
    // here, because FCTReplace would otherwise replace the selection with nothing.
    if (bytes.empty())
        return;
    // Other programs end lines in LF (some in CR); the text's loader splits at CR LF.
    FCTReplace(FxToTextLineEnds(bytes), 1, 1, 0);
}

// Returns true only when the clipboard was filled, which the cut commands use as their leave to
// delete. Without a selection, wholeLine decides: Ctrl+C passes 1 and copies the caret's line,
// while cut and the menu's copy pass 0 and leave the clipboard as it was.
bool CEdtEView::QCSave(int wholeLine) {
    std::string text;
    if (IsEmpty()) {
        if (!wholeLine)
            return false;
        const CEdtXJChar* line = m_caret.m_line >= 0 ? XJCIndexToXJChar_(m_caret.m_line) : nullptr;
        if (!line)
            return false;
        text = line->GUJCPressXJCharWhole();
    } else {
        text = GetSFCText();
    }
    QApplication::clipboard()->setText(QString::fromUtf8(platform::toUtf8(FxToPlatformLineEnds(text))));
    return true;
}

// Go to definition and the context menu.

void CEdtEView::OnXDGo() {
    // A line of 0 or more was already found by BuildContextMenu and is used without a second
    // search. It is set back to -1 after the jump, so that a later call does not reuse it.
    if (m_gotoDefinitionLine < 0)
        m_gotoDefinitionLine = GetXDLIndexToGo(*this, nullptr, nullptr);
    if (m_gotoDefinitionLine >= 0) {
        m_caret.SetNPosition(m_gotoDefinitionLine, 0);
        ClearAnchor();
        setFocus();
        if (m_engine)
            m_engine->k_GotoLine(m_gotoDefinitionLine + 1);
        m_gotoDefinitionLine = -1;
    }
}

void CEdtEView::OnCommand(int id) {
    switch (id) {
    case ID_ME_UNDO:
        YUndo(1, 1);
        break;
    case ID_ME_REDO:
        YRedo(1, 1);
        break;
    case ID_ME_CUT:
        if (QCSave(0))
            AsVEdit(0, VK_DELETE, 0, 0, 0, 1);
        break;
    case ID_ME_COPY:
        QCSave(0);
        break;
    case ID_ME_PASTE:
        QCLoad();
        break;
    case ID_ME_DELETE:
        AsVEdit(0, VK_DELETE, 0, 0, 0, 1);
        break;
    case ID_ME_SELECTALL:
        FChooseAll();
        break;
    case ID_ME_FIND:
        if (m_engine)
            m_engine->k_Find();
        break;
    case ID_ME_REPLACE:
        if (m_engine)
            m_engine->k_Replace();
        break;
    case ID_ME_PREFERENCE:
        if (m_engine)
            m_engine->k_Preference();
        break;
    case ID_ME_GOTOLINE:
        if (m_engine)
            m_engine->k_GotoLineAsk();
        break;
    case ID_XD_GO:
        OnXDGo();
        break;
    case ID_OPEN_RSDIR:
        if (m_engine)
            m_engine->OpenBackupFolder(true);
        break;
    default:
        break;
    }
}

// The menu is built anew for each right click, so captions and enabled states fit the caret and
// selection of that moment. The caller has to delete it; each entry carries its command id and
// leads to OnCommand.
QMenu* CEdtEView::BuildContextMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("EditContext"));
    auto add = [&](int id, const QString& caption, bool enabled) {
        QAction* a = menu->addAction(caption);
        a->setData(id);
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
        return a;
    };
    std::string word;
    int already = 0;
    const int line = GetXDLIndexToGo(*this, &word, &already);
    // The result is stored so that choosing the entry jumps to the line named in its caption.
    m_gotoDefinitionLine = line;
    const QString w = QString::fromUtf8(platform::toUtf8(word));
    // The caption also tells why no jump is possible. The scan option is tested before the empty
    // word, so with scanning switched off that reason is given whatever the caret stands on.
    QString goCaption;
    if (line >= 0 && !already)
        goCaption = QStringLiteral("Go to the Definition of '") + w + QStringLiteral("'\tCtrl+D");
    else if (line >= 0)
        goCaption = QStringLiteral("Already on the Definition of '") + w + QStringLiteral("'");
    else if (!Options().GetInt(kOptBackgroundScan, 1))
        goCaption = QStringLiteral("Disabled by User to Go to Definition");
    else if (word.empty())
        goCaption = QStringLiteral("Can't Go to the Definition for Empty String");
    else
        goCaption = QStringLiteral("Can't Find the Definition of '") + w + QStringLiteral("'");
    add(ID_XD_GO, goCaption, line >= 0);
    menu->addSeparator();
    add(ID_ME_UNDO, QStringLiteral("Undo\tCtrl+Z"), IsYUndoable());
    add(ID_ME_REDO, QStringLiteral("Redo\tCtrl+Y"), IsYRedoable());
    menu->addSeparator();
    const bool selected = !IsEmpty();
    add(ID_ME_CUT, QStringLiteral("Cut\tCtrl+X"), selected);
    add(ID_ME_COPY, QStringLiteral("Copy\tCtrl+C"), selected);
    add(ID_ME_PASTE, QStringLiteral("Paste\tCtrl+V"), true);
    add(ID_ME_DELETE, QStringLiteral("Delete\tDelete"), selected);
    menu->addSeparator();
    CEdtNPosition last;
    GetLastNPosition(last);
    // A last position of (0,0) means that the text is empty and there is nothing to select.
    add(ID_ME_SELECTALL, QStringLiteral("Select All\tCtrl+A"), !(last.m_line == 0 && last.m_char == 0));
    menu->addSeparator();
    add(ID_ME_FIND, QStringLiteral("Find\tCtrl+F"), true);
    add(ID_ME_REPLACE, QStringLiteral("Replace\tCtrl+H"), true);
    add(ID_ME_PREFERENCE, QStringLiteral("Preference\tCtrl+P"), true);
    add(ID_ME_GOTOLINE, QStringLiteral("Go to line\tCtrl+L"), true);
    menu->addSeparator();
    add(ID_OPEN_RSDIR, QStringLiteral("Open Backup Directory"), true);
    return menu;
}

// An existing selection is kept, so that the menu's cut, copy and delete act on it. Otherwise the
// caret goes to the clicked place first, and the definition entry is then looked up for the word
// there.
void CEdtEView::onRightDown(const QPoint& point) {
    if (!IsEmpty())
        return;
    setFocus();
    m_caret = ClientToPosition(point);
    ClearAnchor();
    ICMove_(1, 1, kScrollNone, 0, 0);
}

void CEdtEView::onRightUp(const QPoint& point) {
    QMenu* menu = BuildContextMenu();
    m_menuOpen = 1;
    viewport()->setCursor(Qt::ArrowCursor);
    // exec runs its own event loop and returns once the menu has closed. m_menuOpen is therefore 1
    // for just that time, and the menu can be deleted afterwards.
    menu->exec(viewport()->mapToGlobal(point));
    m_menuOpen = 0;
    viewport()->setCursor(Qt::IBeamCursor);
    delete menu;
}

// Mouse.

void CEdtEView::onLeftDown(const QPoint& point) {
    m_helpShown = 0;
    DestroyHelpTip();
    CloseSuggestPopup();
    // The old echo is cleared before FinishComposition, which sets a new one; the other way round,
    // the new one would be lost. The composition must also end before the caret moves, because its
    // placeholders are looked for on the caret's line.
    m_imeEcho.clear();
    m_lastImeResult.clear();
    FinishComposition();
    if (!m_caretShown)
        CreateEditCaret();
    const bool wasEmpty = IsEmpty();
    setFocus();
    const CEdtNPosition pos = ClientToPosition(point);
    // This must run while m_caret still holds the old place: the typed line waiting for its late
    // re-colour is the one being left.
    if (pos.m_line != m_caret.m_line && wasEmpty && m_lastEditTime) {
        m_lastEditTime = 0;
        EVDrawTLines(m_caret.m_line, m_caret.m_line, 1, 0, nullptr);
    }
    m_caret = pos;
    ICMove_(1, 1, kScrollNone, 0, 0);
    // Anchor and caret on the same place make an empty selection. The anchor then stays there
    // while AsMFCDrag_ moves the caret, which is how a drag selects.
    m_anchor = pos;
    if (!wasEmpty)
        EVDrawAll();
    m_dragging = 1;
}

void CEdtEView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        onLeftDown(event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        onRightDown(event->position().toPoint());
}

void CEdtEView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_dragging = 0;
    else if (event->button() == Qt::RightButton)
        onRightUp(event->position().toPoint());
}

void CEdtEView::mouseMoveEvent(QMouseEvent* event) {
    // While composing, the caret must stay with its placeholders, so dragging is ignored.
    if (!m_isMain || m_composing)
        return;
    if (event->buttons() & Qt::LeftButton) {
        const CEdtNPosition pos = ClientToPosition(event->position().toPoint());
        // Many mouse moves stay within one character. The selection is updated only when the text
        // position differs from the last one, or when there is no last one yet.
        if (!m_hasLastMouse || !(pos == m_lastMouse))
            AsMFCDrag_(pos, 0);
        m_lastMouse = pos;
        m_hasLastMouse = true;
    }
}

void CEdtEView::AsMFCDrag_(const CEdtNPosition& position, int redrawAll) {
    const CEdtNPosition before = m_caretAtLastPaint.m_line >= 0 ? m_caretAtLastPaint : position;
    m_caret = position;
    InitDSCRPos();
    ICMove_(1, 1, kScrollDeferred, 0, 0);
    if (IsDSCRPosChanged() || redrawAll) {
        ScrollToDeferred();
        EVDrawAll();
    } else {
        EVDrawTLines(position.m_line, before.m_line, 0, 0, nullptr);
    }
}

void CEdtEView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The word's ends are worked out in a copy of the selection state, and the view's own caret
    // and anchor change only afterwards.
    CEdtFCState picked = *this;
    NPositionAroundToWord(*this, ClientToPosition(event->position().toPoint(), 0), &picked, nullptr);
    m_caret = picked.m_caret;
    m_anchor = picked.m_anchor;
    ICMove_(1, 1, kScrollNone, 0, 0);
    EVDrawAll();
}

void CEdtEView::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (!m_isMain)
        return;
    HideHelpTip();
    // A turn away from the user gives a positive delta and lowers the scroll position, which moves
    // towards the top. An ordinary wheel notch is 120 units and so scrolls 120 pixels.
    ScrollToPosition(ScrollX(), ScrollY() - event->angleDelta().y());
}

bool CEdtEView::viewportEvent(QEvent* event) {
    // The wheel goes to the view's own handler only (the preview ignores it).
    if (event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Keyboard events.

bool CEdtEView::event(QEvent* event) {
    // Tab and Shift+Tab are the editor's, not the focus chain's.
    if (event->type() == QEvent::KeyPress) {
        // The base class would use these two keys to move the focus before keyPressEvent could see
        // them, so they are handed over directly.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Every key the editor handles reaches it before the host's shortcuts.
        event->accept();
        // Accepting this event makes Qt send the key on as a normal key press instead of firing a
        // shortcut.
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void CEdtEView::keyPressEvent(QKeyEvent* event) {
    event->accept();
    // A key press ends the wait for an echo. It is cleared before FinishComposition below, which
    // may set a new one.
    m_imeEcho.clear();
    m_lastImeResult.clear();
    if (!m_isMain)
        return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int vk = virtualKeyOf(event->key());
    // A named key acts on finished text: the syllable is fixed first, and then the arrow, Enter or
    // Delete does its work. Keys without a code leave the composition running.
    if (vk && m_composing)
        FinishComposition();
    // Shift+Tab arrives from Qt as Key_Backtab, which virtualKeyOf turns into plain VK_TAB. The
    // shift state is added back here so that the block is unindented.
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
        // The low five bits of the capital letter give its control code: 'i' becomes 'I', 0x49,
        // and then 9; 'm' becomes 'M', 0x4D, and then 13.
        if (ctrl)
            ch = QChar(ch.toUpper().unicode() & 0x1F);
        // The editor stores code-page characters of one or two bytes. A result of any other length
        // types nothing.
        const std::string bytes = platform::fromUtf8(QString(ch).toStdString());
        if (bytes.size() == 2 && platform::isLeadByte(static_cast<unsigned char>(bytes[0])))
            OnChar(static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1]));
        else if (bytes.size() == 1)
            OnChar(0, static_cast<unsigned char>(bytes[0]));
    }
}

void CEdtEView::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    // A held key sends a release with each repeat; only the real one at the end counts.
    if (event->isAutoRepeat() || !m_isMain)
        return;
    // Keys the editor does not name are released as a code no named key has.
    OnKeyUp(virtualKeyOf(event->key()) ? virtualKeyOf(event->key()) : 0xFF);
}

void CEdtEView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    CreateEditCaret();
}

// m_lastImeResult is set only when the last input method event was a commit without a pre-edit,
// and a key press or left click clears it. If it still holds text here, the commit came just
// before the focus left, and its echo is to be expected.
void CEdtEView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    HideEditCaret();
    // A syllable still shown is finished where it stands. One that the toolkit handed over as the
    // focus left may come once more from the engine when it is reset; should it arrive here after
    // the user came back, it is dropped.
    if (m_composing)
        FinishComposition();
    else if (!m_lastImeResult.empty())
        m_imeEcho = m_lastImeResult;
    // The pop-ups take no focus, so the user has gone to another widget or window: they would
    // otherwise stay on top of it.
    ClosePopups();
}

// The input method.

namespace {

// The characters of a code-page string as (lead, code) pairs, lead 0 for a single byte.
std::vector<std::pair<unsigned char, unsigned char>> codePageCells(const std::string& bytes) {
    std::vector<std::pair<unsigned char, unsigned char>> cells;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // A lead byte at the very end has no second byte and is taken as a single one, so nothing
        // is read past the string.
        if (i + 1 < bytes.size() && platform::isLeadByte(c)) {
            cells.emplace_back(c, static_cast<unsigned char>(bytes[i + 1]));
            i += 2;
        } else {
            cells.emplace_back(0, c);
            ++i;
        }
    }
    return cells;
}

} // namespace

bool CEdtEView::IsImeRefused() const {
    // The option is read on each call, so a changed charset counts from the next input method
    // event on, even in the middle of a composition. refuseComposition cleans up in that case.
    const int charset = Options().m_displayCharset;
    return charset == 128 || charset == 136;
}

void CEdtEView::OnImeStartComposition() {
    m_composing = 1;
    HideEditCaret();
    // The selection gives way to the composition as typed text would replace it. Its deletion is
    // recorded with chain 1, which ties it to the steps that follow.
    if (!IsEmpty())
        AsVEditGUKMDelete(1, 0, 1, 0, 1);
}

void CEdtEView::OnImeEndComposition() {
    CreateEditCaret();
    m_composing = 0;
    // The flag makes a result that reaches OnImeComposition after the end count as the last one,
    // so that its undo chain is closed.
    m_compositionEnded = 1;
}

// A placeholder is a cell whose two bytes are both 0. The run is counted from the composition's
// start on the caret's line and ends at the first real character: with the start at 4 and zero
// cells at 4 and 5, the count is 2. Without a composition the start is -1 and the result 0.
int CEdtEView::imePlaceholderCount() const {
    if (m_compositionStart < 0 || m_caret.m_line < 0)
        return 0;
    const CEdtXJChar* line = XJCIndexToXJChar_(m_caret.m_line);
    int n = 0;
    while (line && m_compositionStart + n < line->GetCount()) {
        const EdtCharCell cell = line->CellAt(m_compositionStart + n);
        if (cell.lead != 0 || cell.ch != 0)
            break;
        ++n;
    }
    return n;
}

// Each step deletes the one cell at the caret, and the following cell moves up into its place. The
// caret must therefore stand before the placeholders. The fragment holds the zero cell being
// deleted, and an anchor line of -1 means no selection.
void CEdtEView::removeImePlaceholders(int count) {
    for (int k = 0; k < count; ++k) {
        auto step = std::make_unique<CEdtYUStep>(this);
        step->m_kind = kUKMDelete;
        step->m_selA.m_caret = m_caret;
        step->m_selA.m_anchor.SetNPosition(-1, 0);
        step->m_chained = 1;
        step->m_fragment.MakeSTLine(0, 0, 0);
        // The step is moved into the undo buffer, so its address is taken beforehand in order to
        // perform it afterwards.
        CEdtYUStep* s = step.get();
        KMAAdd(std::move(step), 0);
        const CEdtFCState kept = *this;
        s->KMAPerform(0, 0, 0, 1, &kept);
    }
}

void CEdtEView::typeImeResult(const std::string& result, int continues) {
    // The result takes the places of the placeholders that stood for it; what it holds beyond
    // them, and a result that arrives with no composition shown, is typed at the caret.
    const int placeholders = imePlaceholderCount();
    // The caret is put at the composition's start so that the first characters overwrite the
    // placeholders one by one. With one placeholder and a result of three characters, the first
    // replaces and the other two are inserted.
    if (placeholders > 0) {
        m_caret.m_char = m_compositionStart;
        ClearAnchor();
    }
    const auto cells = codePageCells(result);
    const int count = static_cast<int>(cells.size());
    for (int k = 0; k < count; ++k) {
        // All characters but the last are chained, so a result is undone as a whole. With
        // continues set the last one is chained too, because more of the composition follows.
        const int chain = k + 1 < count || continues;
        AsVEdit(cells[k].first, cells[k].second, 1, k < placeholders ? 1 : 0, chain, 1);
    }
    // A result shorter than the composition leaves placeholders behind the caret: with three shown
    // and one character typed, two are removed.
    if (placeholders > count)
        removeImePlaceholders(placeholders - count);
    m_compositionStart = -1;
    m_composition.clear();
    m_compositionEnded = 0;
}

bool CEdtEView::OnImeComposition(const std::string& composition, const std::string* result) {
    if (IsImeRefused()) {
        if (m_engine)
            m_engine->Prompts().Message(
                "Sorry! Please run again the application if you want to input Japanese or Chinese",
                "Language Support");
        return false;
    }
    if (result) {
        // The result is chained to what follows only while the composition is still going on.
        typeImeResult(*result, m_composing && !m_compositionEnded);
        return true;
    }
    const std::string old = m_composition;
    m_composition = composition;
    // The difference is counted in characters of two bytes: going from nothing to one syllable, or
    // from 2 bytes to 4, gives 1. Only the number of placeholders depends on it; the text itself
    // is kept in m_composition.
    const int d = (static_cast<int>(composition.size()) - static_cast<int>(old.size())) / 2;
    const bool grows = d > 0 && !old.empty();
    const bool shrinks = d < 0 && !old.empty();
    if (shrinks) {
        // The caret already stands before the placeholders, where the last growth left it, so they
        // can be deleted from there.
        removeImePlaceholders(-d);
        if (composition.empty())
            m_compositionStart = -1;
        return true;
    }
    EdtCharCell cell{};
    const bool onPlaceholder = NPositionToUJChar(m_caret, cell) && cell.lead == 0 && cell.ch == 0;
    // The syllable changed but its length did not, as when a letter is added to it. The
    // placeholders already fit, and only the line has to be drawn again.
    if (onPlaceholder && !grows) {
        m_deferredColumn = m_caret.m_char;
        EVDrawTLines(m_caret.m_line, m_caret.m_line, 0, 0, nullptr);
        return true;
    }
    // The caret goes back before the new placeholders, which a full line puts on a line of their
    // own.
    int placed = 0;
    for (int k = 0; k < d; ++k) {
        const CEdtNPosition at = m_caret;
        AsVEdit(0, 0, 1, 0, 1, 1);
        // Only insertions that moved the caret are counted, so one that had no effect does not
        // pull the caret back too far.
        placed += m_caret == at ? 0 : 1;
    }
    // With the caret at column 4, one placeholder moves it to 5 and this line brings it back to 4,
    // which becomes the composition's start. A composition that grows keeps the start it has.
    m_caret.m_char = std::max(0, m_caret.m_char - placed);
    if (old.empty())
        m_compositionStart = m_caret.m_char;
    ICMove_(1, 1, kScrollNow, 1, 1);
    return true;
}

void CEdtEView::refuseComposition() {
    // While the charset is refused, this call only shows the message and returns before it touches
    // the composition. What was already shown is removed below.
    OnImeComposition({}, nullptr);
    if (!m_composing)
        return;
    // A refused composition ends here, so that the caret and the mouse work again.
    removeImePlaceholders(imePlaceholderCount());
    m_composition.clear();
    m_compositionStart = -1;
    OnImeEndComposition();
}

void CEdtEView::FinishComposition() {
    if (!m_composing)
        return;
    // The syllable shown becomes the text where it stands; then the input method is told to
    // start afresh. Some engines answer that by committing what they held once more, after the
    // caret has moved on: that echo is dropped when it comes.
    const std::string shown = m_composition;
    // The composition counts as over before its text is typed, and the text is passed with
    // continues 0, which closes the undo unit.
    m_composing = 0;
    typeImeResult(shown, 0);
    OnImeEndComposition();
    m_compositionEnded = 0;
    // The echo is set before the reset, because the input method may commit from within reset and
    // so enter inputMethodEvent at once.
    m_imeEcho = shown;
    if (QInputMethod* im = QGuiApplication::inputMethod())
        im->reset();
}

void CEdtEView::inputMethodEvent(QInputMethodEvent* event) {
    event->accept();
    if (!m_isMain && !isVisible())
        return;
    const std::string preedit = platform::fromUtf8(event->preeditString().toStdString());
    const std::string commit = platform::fromUtf8(event->commitString().toStdString());
    // An empty event keeps the expected echo and is ignored. The first commit uses it up: an equal
    // text is dropped, a different one is new input and is handled as usual.
    if (!m_imeEcho.empty() && !m_composing && preedit.empty()) {
        // The clearing of the pre-edit may come first, on its own.
        if (commit.empty())
            return;
        if (std::exchange(m_imeEcho, {}) == commit)
            return;
    }
    m_imeEcho.clear();
    m_lastImeResult = preedit.empty() ? commit : std::string();
    if (IsImeRefused()) {
        if (!preedit.empty() || !commit.empty() || m_composing)
            refuseComposition();
        return;
    }
    if (!commit.empty()) {
        // A commit that comes with no pre-edit ends the composition; the clearing of the pre-edit
        // may also have come on its own just before, which ended it already.
        const int continues = !preedit.empty();
        // m_composing is cleared before typeImeResult so that the caret is shown again below and
        // the branch for an emptied pre-edit at the end is skipped.
        if (m_composing && !continues) {
            m_composing = 0;
            m_compositionEnded = 1;
        }
        typeImeResult(commit, continues && m_composing);
        if (!m_composing)
            CreateEditCaret();
    }
    // The commit is typed before the new pre-edit is shown. It takes the old placeholders and
    // empties m_composition, so the pre-edit starts a fresh run at the caret after it.
    if (!preedit.empty()) {
        if (!m_composing)
            OnImeStartComposition();
        OnImeComposition(preedit, nullptr);
    } else if (m_composing) {
        // An empty pre-edit without a commit means the composition was cancelled: its placeholders
        // are removed and the caret returns.
        OnImeComposition({}, nullptr);
        OnImeEndComposition();
    }
    m_compositionEnded = 0;
}

QVariant CEdtEView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return m_isMain != 0;
    case Qt::ImCursorRectangle:
        // The caret's rectangle is relative to the viewport, while Qt expects the view's own
        // coordinates, so the viewport's offset is added.
        return QRect(CaretRect().topLeft() + viewport()->pos(), CaretRect().size());
    case Qt::ImFont:
        return m_fonts->Normal();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
    case Qt::ImSurroundingText: {
        // Both in characters of the caret line as the input method sees it (UTF-16, without the
        // placeholders of a composition).
        const CEdtXJChar* line = m_caret.m_line >= 0 ? XJCIndexToXJChar_(m_caret.m_line) : nullptr;
        // The line is collected as code-page bytes in two parts, split at the caret, and converted
        // afterwards. Two double-byte characters before the caret are four bytes but usually two
        // UTF-16 units, and the position is returned in the latter.
        std::string before;
        std::string after;
        for (int i = 0; line && i < line->GetCount(); ++i) {
            const EdtCharCell cell = line->CellAt(i);
            if (cell.lead == 0 && cell.ch == 0)
                continue;
            std::string& part = i < m_caret.m_char ? before : after;
            if (cell.lead)
                part += static_cast<char>(cell.lead);
            part += static_cast<char>(cell.ch);
        }
        const QString head = QString::fromUtf8(platform::toUtf8(before));
        if (query == Qt::ImSurroundingText)
            return head + QString::fromUtf8(platform::toUtf8(after));
        // Cursor and anchor give the same position, so the input method is never told of a
        // selection.
        return static_cast<int>(head.size());
    }
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

} // namespace kq::edt
