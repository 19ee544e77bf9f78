// The view's timers (background scan, late re-colouring, drag auto-scroll, timed backups), the
// help tooltip and the completion pop-up.
#include "editor/engine/CEdtEView.h"

#include "editor/engine/CEdtBackupFiles.h"
#include "editor/engine/CEdtPrompts.h"
#include "editor/engine/CEdtQtFonts.h"
#include "editor/engine/CEdtSuggestPopup.h"
#include "editor/engine/CFxToolTipCtrl.h"
#include "editor/engine/EngineServices.h"
#include "editor/engine/ScreenPlacement.h"
#include "editor/engine/VirtualKeys.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QCursor>

namespace kq::edt {

// Does the view's periodic work and runs its two pop-ups, the help tip and the suggestion list.
// OnTimer dispatches by id: the fast tick scans, watches the pointer and either auto-scrolls a
// drag or recolours the typed line, while the other two recolour the visible range and write
// backups. OnRenewEPAWindow shows the tip and EvenZSuggest the list; both call WatchTopLevel,
// whose event filter closes the two together when the window changes. m_helpShown records that a
// tip has been started, which lets later calls keep it up to date.
void CEdtEView::OnTimer(int id) {
    if (id == kTimerFast) {
        if (!m_isMain)
            return;
        if (MainOptions().GetInt(kOptBackgroundScan, 1))
            ScanStep();
        const QPoint pointer = QCursor::pos();
        // The list closes only if the pointer moved more than one pixel on both axes since the
        // last tick: from (500, 300), a move to (520, 300) keeps it and one to (502, 302) closes
        // it. A previous point of (0, 0) counts as no sample.
        if (m_previousPointer != QPoint(0, 0) && std::abs(pointer.x() - m_previousPointer.x()) > 1 &&
            std::abs(pointer.y() - m_previousPointer.y()) > 1)
            CloseSuggestPopup();
        m_previousPointer = pointer;
        if (m_dragging && !m_composing) {
            autoScrollTick();
        } else if (RecolourTypedLine()) {
            EVDrawTLines(m_caret.m_line, m_caret.m_line, 0, 1, nullptr);
        }
        return;
    }
    if (id == kTimerRecolour) {
        if (m_engine && m_engine->IsDialogOpen())
            return;
        // While an edit time is pending the whole pass is put off; moving the caret to another
        // line by mouse or key can clear it.
        if (m_lastEditTime)
            return;
        // The line count bounds the loop too, since the last visible index may lie past the end of
        // a short text.
        for (int i = GetETXJCIndex(); i <= GetEBXJCIndex() && i < GetLineCount(); ++i)
            recolourLine(i);
        EVDrawAll();
        return;
    }
    if (id == kTimerBackup) {
        if (GetLineCount() == 0 || m_backupFolder.empty())
            return;
        std::string text, path, reason;
        JFSave(text);
        // A backup that fails is told once, and again only after one has worked.
        if (TakeBackup(m_backupFolder, text, CFtSecond(), path, reason))
            m_backupNotice.Saved(m_backupFolder);
        else if (m_engine && m_backupNotice.ShouldTell(m_backupFolder))
            m_engine->Prompts().Message(FxSaveFailureText(path, reason), "Error");
    }
}

void CEdtEView::autoScrollTick() {
    if (!(QApplication::mouseButtons() & Qt::LeftButton) && !m_dragging)
        return;
    const QPoint mouse = QCursor::pos();
    const QRect r(viewport()->mapToGlobal(QPoint(0, 0)), viewport()->size());
    const QPoint client = viewport()->mapFromGlobal(mouse);
    const CEdtNPosition p = ClientToPosition(client);
    const int sx = ScrollX();
    const int sy = ScrollY();
    // The step equals the distance past the edge, so the scroll speeds up as the pointer goes
    // further out: 30 pixels below the bottom scrolls by 30 each tick. Vertical edges are tested
    // first, so a pointer beyond a corner scrolls only vertically.
    if (mouse.y() > r.bottom()) {
        ScrollToPosition(sx, sy + mouse.y() - r.bottom());
    } else if (mouse.y() < r.top()) {
        ScrollToPosition(sx, sy + mouse.y() - r.top());
    } else if (mouse.x() > r.right()) {
        ScrollToPosition(sx + mouse.x() - r.right(), sy);
    } else if (mouse.x() < r.left()) {
        ScrollToPosition(sx + mouse.x() - r.left(), sy);
    } else {
        // Inside the viewport the drag is left to mouseMoveEvent.
        return;
    }
    // The 1 forces a full redraw even if the drag step finds no scroll of its own, because the
    // view has just been scrolled above.
    AsMFCDrag_(p, 1);
}

// The help tooltip.

void CEdtEView::HideHelpTip() {
    if (m_tip)
        m_tip->SetDuration(1);
    if (m_tip)
        m_tip->hide();
}

void CEdtEView::DestroyHelpTip() {
    m_helpShown = 0;
    if (m_tip)
        m_tip->DestroyTip();
}

void CEdtEView::OnRenewEPAWindow(int vk) {
    if (!IsEmpty())
        return;
    int distance = -1;
    const std::string help = FindHelpText(*this, m_helpTable, m_helpEndChars, &distance);
    // A tip starts only at distance 0 and not on a caret key or Escape. Once m_helpShown is 1
    // these conditions no longer matter: an arrow key at distance 5 still refreshes the tip as
    // long as help text is found.
    if (!help.empty() && distance == 0 && vk != VK_LEFT && vk != VK_RIGHT && vk != VK_UP && vk != VK_DOWN &&
        vk != VK_HOME && vk != VK_END && vk != VK_ESCAPE && MainOptions().GetInt(kOptShowHelp, 1))
        m_helpShown = 1;
    if (help.empty()) {
        m_helpShown = 0;
        HideHelpTip();
        return;
    }
    const QString text = QString::fromUtf8(platform::toUtf8(help));
    // A visible tip with the same text is left alone, neither rebuilt nor moved.
    if (m_tip->Exists() && m_tip->isVisible() && m_tip->TipText() == text)
        return;
    if (!m_helpShown)
        return;
    m_tip->CreateTip(9, 0);
    m_tip->SetTipText(text);
    // A value of -1 means no colour was set, and the tip keeps its own.
    if (m_helpColor != -1)
        m_tip->SetBackColor(ToQColor(static_cast<COLORREF>(m_helpColor)));
    m_tip->SetDuration(300000);
    QPoint at = viewport()->mapToGlobal(CaretRect().topLeft());
    // The tip is first put at the caret and then moved, because the final place depends on the
    // size read in between.
    m_tip->ShowTipAt(&at, nullptr, true, 0);
    // Below the caret's line, or above it where the screen ends.
    const QRect line(at, QSize(1, Options().m_lineHeight + 3));
    at = PlaceBesideLine(m_tip->size(), line, false).topLeft();
    m_tip->ShowTipAt(&at, nullptr, false, 0);
    WatchTopLevel();
}

void CEdtEView::ClosePopups() {
    m_helpShown = 0;
    DestroyHelpTip();
    CloseSuggestPopup();
}

void CEdtEView::WatchTopLevel() {
    QWidget* top = window();
    if (m_watchedTop == top)
        return;
    // Only one window is watched at a time, so the filter comes off the old one when the view
    // changes its top-level window.
    if (m_watchedTop)
        m_watchedTop->removeEventFilter(this);
    m_watchedTop = top;
    // When the view is itself the top-level window, no filter is installed.
    if (top && top != this)
        top->installEventFilter(this);
}

bool CEdtEView::eventFilter(QObject* watched, QEvent* event) {
    // The pop-ups are windows of their own: they stay where they were put unless the view's
    // window tells that it moved, went away or lost the user to a modal box.
    if (watched == m_watchedTop && (m_popup || (m_tip && m_tip->isVisible()))) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Hide:
        case QEvent::WindowBlocked:
        case QEvent::WindowDeactivate:
        case QEvent::WindowStateChange:
            ClosePopups();
            break;
        default:
            break;
        }
    }
    // The event is passed on even after the pop-ups were closed, so the window still handles it.
    return QAbstractScrollArea::eventFilter(watched, event);
}

// Completion.

void CEdtEView::CloseSuggestPopup() {
    delete m_popup;
    // Other methods test m_popup to learn whether a list is open, so it must not keep the deleted
    // address.
    m_popup = nullptr;
}

void CEdtEView::EvenZSuggest(int kind) {
    // Completion also needs the background scan option, and reacts only to inserting and deleting.
    if (!MainOptions().GetInt(kOptCompletion, 1) || !MainOptions().GetInt(kOptBackgroundScan, 1) ||
        (kind != kUKMInsert && kind != kUKMDelete))
        return;
    if (m_caret.m_char == 0) {
        CloseSuggestPopup();
        return;
    }
    const CEdtXJChar* line = m_caret.m_line >= 0 ? XJCIndexToXJChar_(m_caret.m_line) : nullptr;
    if (!line)
        return;
    // The index is that of the character before the caret: with the caret at 7, 6 is passed. The
    // check above for character 0 keeps it from becoming negative.
    m_completionPrefix = line->GetZSPString(m_caret.m_char - 1, *this);
    const int minimum = std::atoi(MainOptions().GetString(kOptMinLetters).c_str());
    // A minimum setting that is not a number reads as 0, so an empty prefix needs its own test.
    // With a minimum of 3, a prefix of two bytes closes the list.
    if (static_cast<int>(m_completionPrefix.size()) < minimum || m_completionPrefix.empty()) {
        CloseSuggestPopup();
        return;
    }
    std::vector<std::string> candidates;
    CollectCandidates(m_completionPrefix, candidates);
    const std::string lowerPrefix = platform::lowerAnsi(m_completionPrefix);
    // A single candidate that equals the prefix apart from case has nothing to add, so no list is
    // shown.
    if (candidates.empty() ||
        (candidates.size() == 1 && platform::lowerAnsi(candidates.front()) == lowerPrefix)) {
        CloseSuggestPopup();
        return;
    }
    const QPoint at = viewport()->mapToGlobal(GetSNVRealZSWTLPoint(m_caret));
    // An open list is reused for the next letter and only gets new candidates.
    if (!m_popup)
        m_popup = new CEdtSuggestPopup(m_fonts->Normal(), m_engine ? &m_engine->SuggestHint() : nullptr,
                                       [this] { return Now(); });
    WatchTopLevel();
    m_popup->SetCandidates(candidates, true, at.x(), at.y(), Options().m_lineHeight,
                           m_tip->Exists() && m_tip->isVisible(), MainOptions().GetSelectKeyHint());
    int row = 0;
    // The last candidate equal to the prefix, ignoring case, is preselected: for "if" with
    // "ifelse" and "IF" that is row 1. Without a match it is row 0.
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (platform::lowerAnsi(candidates[i]) == lowerPrefix)
            row = static_cast<int>(i);
    m_popup->SetCurrentRow(row);
    m_popup->show();
    // The view takes the focus back so that typing goes on in the text while the list is open.
    setFocus();
}

void CEdtEView::acceptCandidate() {
    // The text must be read before the list is deleted on the next line.
    const std::string item = m_popup ? m_popup->CurrentText() : std::string();
    CloseSuggestPopup();
    if (GetStepCount() > 0)
        AcceptCandidate(item);
}

} // namespace kq::edt
