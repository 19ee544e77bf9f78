// The view's go-to-definition, its context menu and the commands the menu gives.
#include "editor/engine/CEdtEView.h"

#include "editor/engine/EngineServices.h"
#include "editor/engine/VirtualKeys.h"
#include "editor/engine/WordPicking.h"
#include "platform/CodePage.h"

#include <QMenu>

namespace kq::edt {

// Finds the definition line for the view, builds the context menu around that result and runs the
// commands chosen from it. A right press moves the caret to the click unless text is selected; the
// release then builds the menu, so the definition lookup runs after the caret has moved.
// BuildContextMenu leaves its result in m_gotoDefinitionLine, and OnXDGo uses that line, or looks
// one up itself when the field is negative. Each menu action carries a command id that comes back
// through OnCommand.
void CEdtEView::OnXDGo() {
    if (m_gotoDefinitionLine < 0)
        m_gotoDefinitionLine = GetXDLIndexToGo(*this, nullptr, nullptr);
    if (m_gotoDefinitionLine >= 0) {
        m_caret.SetNPosition(m_gotoDefinitionLine, 0);
        ClearAnchor();
        setFocus();
        // The view counts lines from 0 while the engine gets a number one higher: index 41 is
        // passed as 42.
        if (m_engine)
            m_engine->k_GotoLine(m_gotoDefinitionLine + 1);
        // With the used line dropped, the next call looks the definition up afresh.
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
        // The selection is deleted only when QCSave returns nonzero; on zero the text stays as it
        // is.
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

// The menu is a child of the view, but the caller is expected to delete it after use, or menus
// would pile up until the view goes.
QMenu* CEdtEView::BuildContextMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("EditContext"));
    auto add = [&](int id, const QString& caption, bool enabled) {
        QAction* a = menu->addAction(caption);
        a->setData(id);
        a->setEnabled(enabled);
        // The slot runs after this method has returned, so it holds a copy of id and not a
        // reference to a local.
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
        return a;
    };
    std::string word;
    int already = 0;
    const int line = GetXDLIndexToGo(*this, &word, &already);
    // Stored even when negative, so that a result from an earlier menu cannot outlive a failed
    // lookup.
    m_gotoDefinitionLine = line;
    const QString w = QString::fromUtf8(platform::toUtf8(word));
    QString goCaption;
    // The scan option is looked at only when no line was found, so a definition already known is
    // still offered with scanning off. The part after a tab is shown in the shortcut column and
    // binds no key.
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

void CEdtEView::onRightDown(const QPoint& point) {
    // A selection survives the right press, so Cut, Copy and Delete in the menu act on it.
    if (!IsEmpty())
        return;
    setFocus();
    m_caret = ClientToPosition(point);
    ClearAnchor();
    ICMove_(1, 1, kScrollNone, 0, 0);
}

void CEdtEView::onRightUp(const QPoint& point) {
    QMenu* menu = BuildContextMenu();
    viewport()->setCursor(Qt::ArrowCursor);
    // exec returns after the menu has closed and the chosen action has run, so the menu can be
    // deleted below.
    menu->exec(viewport()->mapToGlobal(point));
    viewport()->setCursor(Qt::IBeamCursor);
    delete menu;
}

} // namespace kq::edt
