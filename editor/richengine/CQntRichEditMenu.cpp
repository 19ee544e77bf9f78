// The rich edit control's context menu and the commands it runs.
#include "editor/richengine/CQntRichEditCtrl.h"

#include "editor/engine/VirtualKeys.h"
#include "editor/richengine/RichEditUtil.h"
#include "editor/richengine/RichEngineServices.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace kq::qnt {

namespace {

// A context-menu command runs as the key press it stands for, with Ctrl counted as held.
void asKey(CQntRichEditCtrl& edit, int key) {
    // PreTranslateKeyDown returns early for commands such as undo, before it clears the flag
    // itself, so it is reset here as well. Its result is ignored: a command does only what the
    // rules do, and no key is passed on to QTextEdit.
    edit.m_menuCommand = 1;
    edit.PreTranslateKeyDown(key, false, true);
    edit.m_menuCommand = 0;
}

} // namespace

QMenu* CQntRichEditCtrl::BuildContextMenu() {
    // The control is the parent, so a menu its caller has not deleted goes with the control.
    auto* menu = new QMenu(this);
    int s = 0, e = 0;
    GetSel(s, e);
    const bool empty = FxRichEditGetTextLength(*this) == 0;
    // The id travels in the action's data, where contextMenuEvent reads it back. What follows the
    // tab in a caption is shown in the shortcut column but registers no shortcut; the keys
    // themselves are handled in PreTranslateKeyDown.
    auto add = [menu](int id, const char* caption, bool enabled) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setData(id);
        a->setEnabled(enabled);
    };
    add(ID_EDIT_UNDO, "Undo\tCtrl+Z", CanUndo());
    add(ID_EDIT_REDO, "Redo\tCtrl+Y", CanRedo());
    menu->addSeparator();
    add(ID_EDIT_CUT, "Cut\tCtrl+X", s < e);
    add(ID_EDIT_COPY, "Copy\tCtrl+C", s < e);
    // Offered without a look at the clipboard, whereas cut, copy and delete need a selection.
    add(ID_EDIT_PASTE, "Paste\tCtrl+V", true);
    add(ID_EDIT_DELETE, "Delete\tDelete", s < e);
    menu->addSeparator();
    add(ID_EDIT_SELECTALL, "Select All\tCtrl+A", !empty);
    menu->addSeparator();
    add(ID_EDIT_FIND, "Find\tCtrl+F", true);
    add(ID_EDIT_REPLACE, "Replace\tCtrl+H", true);
    add(ID_EDIT_PREFERENCE, "Preference\tCtrl+P", true);
    add(ID_EDIT_GOTOLINE, "Go to line\tCtrl+L", true);
    return menu;
}

void CQntRichEditCtrl::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = BuildContextMenu();
    // exec runs its own event loop, so the control may receive events, such as the loss of focus,
    // while the menu is up; the flag marks that time.
    m_contextMenuOpen = 1;
    QAction* chosen = menu->exec(event->globalPos());
    m_contextMenuOpen = 0;
    // Read before the menu is deleted, as the chosen action belongs to it. A dismissed menu gives
    // 0, which is no command's id.
    const int id = chosen ? chosen->data().toInt() : 0;
    delete menu;
    // Runs with the menu already gone and the flag cleared, so a command that opens a dialog does
    // not do so under an open menu.
    if (id)
        OnCommand(id);
}

void CQntRichEditCtrl::OnCommand(int id) {
    switch (id) {
    case ID_EDIT_UNDO:
        OnUndo();
        break;
    case ID_EDIT_REDO:
        OnRedo();
        break;
    case ID_EDIT_CUT:
        OnCut();
        break;
    case ID_EDIT_COPY:
        OnCopy();
        break;
    case ID_EDIT_PASTE:
        OnPaste();
        break;
    case ID_EDIT_DELETE:
        OnDelete();
        break;
    case ID_EDIT_SELECTALL:
        OnSelectEverything();
        break;
    case ID_EDIT_FIND:
        OnFind();
        break;
    case ID_EDIT_REPLACE:
        OnReplace();
        break;
    case ID_EDIT_PREFERENCE:
        OnPreference();
        break;
    case ID_EDIT_GOTOLINE:
        OnGotoLine();
        break;
    default:
        break;
    }
}

void CQntRichEditCtrl::OnUndo() {
    asKey(*this, 'Z');
}
void CQntRichEditCtrl::OnRedo() {
    asKey(*this, 'Y');
}
void CQntRichEditCtrl::OnCut() {
    asKey(*this, 'X');
}
void CQntRichEditCtrl::OnCopy() {
    asKey(*this, 'C');
}
void CQntRichEditCtrl::OnPaste() {
    asKey(*this, 'V');
}
void CQntRichEditCtrl::OnSelectEverything() {
    asKey(*this, 'A');
}
void CQntRichEditCtrl::OnDelete() {
    // Delete is sent without Ctrl, unlike the commands that go through asKey, so the rules see the
    // plain Delete key.
    PreTranslateKeyDown(edt::VK_DELETE, false, false);
    m_menuCommand = 0;
}
// Calls the engine directly rather than as a key press, so m_lastKey and m_lineBeforeKey keep
// their values. The command's result is discarded, whatever its type.
template <typename Result> void CQntRichEditCtrl::ToEngine(Result (RichEngineServices::*command)()) {
    // The engine's dialogs open only while the control belongs to an engine window.
    if (m_engine)
        (m_engine->*command)();
}
void CQntRichEditCtrl::OnFind() {
    ToEngine(&RichEngineServices::i_Find);
}
void CQntRichEditCtrl::OnReplace() {
    ToEngine(&RichEngineServices::i_Replace);
}
void CQntRichEditCtrl::OnPreference() {
    ToEngine(&RichEngineServices::i_Preference);
}
void CQntRichEditCtrl::OnGotoLine() {
    ToEngine(&RichEngineServices::i_GotoLineAsk);
}

} // namespace kq::qnt
