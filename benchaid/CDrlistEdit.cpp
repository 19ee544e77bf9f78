// The input line: its key table, candidate filtering, taking a candidate and the tooltip watch.
#include "benchaid/CDrlistEdit.h"

#include "benchaid/CDrlistCandidateBox.h"
#include "benchaid/CDrlistSpec.h"
#include "benchaid/CNiceTooltipWnd.h"
#include "benchaid/DrlistFont.h"
#include "benchaid/DrlistPromptOwner.h"
#include "benchaid/DrlistRegistry.h"
#include "framework/qt/CFxWndUtil.h"
#include "framework/qt/FxQtText.h"
#include "platform/CodePage.h"
#include "platform/qt/DrlistVirtualKey.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kq {

// Drives the prompt's input line from application events and three timers. The event filter turns
// key presses into virtual keys, which HandleKeyDown carries out as DrlistDecideKey rules, and
// reports left clicks to the manager. A short one-shot timer leads to RefreshCandidates, which
// opens or closes the box, and a repeating one looks for a tooltip key in the text. The box, the
// tooltip and the result are the manager's, held by reference, so the manager must outlive the
// line.
CDrlistEdit::CDrlistEdit(DrlistPromptOwner& manager, QWidget* panel, std::string startText)
    : QLineEdit(panel), manager_(manager), panel_(panel), startText_(std::move(startText)) {
    setObjectName(QStringLiteral("Edit"));
    setFont(DrlistFont(9));
    startTimer_.setSingleShot(true);
    refreshTimer_.setSingleShot(true);
    watchTimer_.setInterval(kWatchTimerMs);
    QObject::connect(&startTimer_, &QTimer::timeout, this, [this] { OnStartTimer(); });
    QObject::connect(&watchTimer_, &QTimer::timeout, this, [this] { OnWatchTimer(); });
    QObject::connect(&refreshTimer_, &QTimer::timeout, this, [this] { RefreshCandidates(); });
    qApp->installEventFilter(this);
    startTimer_.start(kStartTimerMs);
    watchTimer_.start();
}

CDrlistEdit::~CDrlistEdit() {
    qApp->removeEventFilter(this);
}

void CDrlistEdit::OnStartTimer() {
    startTimer_.stop();
    // The cursor goes behind the start text without selecting it, so typing continues the text.
    // The refresh that follows can open the box before any key is pressed.
    setText(FxToQString(startText_));
    end(false);
    refreshTimer_.start(kRefreshTimerMs);
}

std::string CDrlistEdit::AnsiText() const {
    return FxFromQString(text());
}

QPoint CDrlistEdit::CaretPos() const {
    const QRect r = inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The rectangle reaches a few pixels to both sides of the caret line.
    return QPoint(r.center().x(), r.top());
}

bool CDrlistEdit::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Qt also passes a press through the native window's object, which is not a widget. Skipping
    // it keeps one press from being handled twice, and makes the cast to QWidget below valid.
    if ((type != QEvent::KeyPress && type != QEvent::MouseButtonPress) || !watched->isWidgetType() ||
        forwarding_)
        return false;
    if (type == QEvent::KeyPress) {
        // Keys are the focus widget's; the same press passed on to its parents is not a new key.
        if (watched != this && watched != QApplication::focusWidget())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true swallows the key before any widget sees it; otherwise it travels on to
        // the focus widget, which may be a control of the host.
        return HandleKeyDown(DrlistVirtualKey(*key), key->modifiers() & Qt::ControlModifier, key);
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton)
        manager_.OnMousePress(static_cast<QWidget*>(watched), mouse->globalPosition().toPoint());
    // A mouse press is only reported, so the control that was clicked still receives it.
    return false;
}

bool CDrlistEdit::HandleKeyDown(int virtualKey, bool ctrlHeld, const QKeyEvent* original) {
    CDrlistCandidateBox* box = manager_.box();
    const DrlistKeyDecision decision = DrlistDecideKey(virtualKey, ctrlHeld, box != nullptr);
    switch (decision.action) {
    case DrlistKeyAction::Nothing:
        break;
    case DrlistKeyAction::CopySelection:
        if (selectedText().isEmpty())
            QApplication::clipboard()->clear();
        else
            QApplication::clipboard()->setText(selectedText());
        break;
    case DrlistKeyAction::PasteClipboard:
        // A clipboard without text deletes the selection.
        insert(QApplication::clipboard()->text());
        break;
    case DrlistKeyAction::RefreshLater:
        // Restarting the one-shot timer merges quick keystrokes into one filtering run.
        refreshTimer_.start(kRefreshTimerMs);
        break;
    case DrlistKeyAction::Accept:
        manager_.CloseBox();
        // Accept stores the text and posts the result key to the host before the close event is
        // posted, so the host gets the key while the panel still exists.
        manager_.Accept(CFxWndUtil::GetWindowText(this, true));
        // Closing the panel deletes this line, which is still inside its own event handling. The
        // event is therefore posted, not sent.
        QCoreApplication::postEvent(panel_, new QCloseEvent());
        break;
    case DrlistKeyAction::Cancel:
        manager_.CloseBox();
        manager_.DestroyTooltip();
        QCoreApplication::postEvent(panel_, new QCloseEvent());
        break;
    case DrlistKeyAction::AcceptCandidate:
        AcceptCandidate();
        break;
    case DrlistKeyAction::PassToList: {
        // A direct call has no original event, so the virtual key alone chooses between Up and
        // Down. The box is used unchecked below: the key table must choose this action only while
        // one is open.
        const int qtKey = original ? original->key() : virtualKey == kVkUp ? Qt::Key_Up : Qt::Key_Down;
        QKeyEvent copy(QEvent::KeyPress, qtKey, original ? original->modifiers() : Qt::NoModifier);
        forwarding_ = true;
        QApplication::sendEvent(box->list(), &copy);
        forwarding_ = false;
        break;
    }
    case DrlistKeyAction::CloseBox:
        manager_.CloseBox();
        break;
    }
    return decision.handled;
}

void CDrlistEdit::RefreshCandidates() {
    refreshTimer_.stop();
    // With a selection, the typed text is judged from the selection's start and end; without one,
    // both are the cursor position.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
    const QString all = text();
    // The second argument is a length in code page bytes, not characters, so a character stored in
    // two bytes counts twice. Without a typed text the function returns and leaves an open box as
    // it is, whereas a text without matches closes it.
    const std::optional<std::string> typed =
        DrlistTypedText(FxFromQString(all.left(start)), FxFromQString(all.left(end)).size());
    if (!typed)
        return;
    CDrlistSpec* spec = manager_.CurrentList();
    if (!spec)
        return;
    // Filter also fills the registry's match table, which AcceptCandidate reads later to learn how
    // much typed text to replace.
    if (spec->Filter(*typed, manager_.registry().matches()) > 0) {
        const QPoint caret = CaretPos();
        // The line fills the panel from its corner, so adding the panel's position turns the caret
        // into host coordinates. A panel at (100, 40), 20 pixels high, with the caret at x 30 puts
        // the box at (130, 63).
        manager_.OpenBox(QPoint(panel_->x() + caret.x(), panel_->y() + panel_->height() + 3));
    } else {
        manager_.CloseBox();
    }
}

void CDrlistEdit::AcceptCandidate() {
    CDrlistCandidateBox* box = manager_.box();
    const QString candidate = box ? box->list()->SelectedCandidate() : QString();
    if (box && !candidate.isEmpty()) {
        const auto& matches = manager_.registry().matches();
        // The table is looked up by the candidate in lower case and in the code page, not by the
        // text shown in the row.
        const auto found = matches.find(platform::lowerAnsi(FxFromQString(candidate)));
        if (found != matches.end()) {
            const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
            // The limit keeps the selection from starting before the line does. With the cursor at
            // 5 and a match length of 2, characters 3 and 4 are selected and the insert replaces
            // them; a length of 8 would be cut to 5.
            const int n = std::min(found->second, end);
            setSelection(end - n, n);
            insert(candidate);
            manager_.CloseBox();
        }
    }
    setFocus(Qt::OtherFocusReason);
}

void CDrlistEdit::OnWatchTimer() {
    const std::optional<DrlistTooltipKey> key = DrlistFindTooltipKey(AnsiText(), manager_.registry());
    if (!key) {
        manager_.DestroyTooltip();
        return;
    }
    if (key->respelled) {
        // setText drops the selection and moves the cursor to the end, so both are saved first.
        // They are put back by position, which relies on the respelled line having as many
        // characters as before.
        const int cursor = cursorPosition();
        const int selStart = selectionStart();
        const int selLength = selectedText().size();
        setText(FxToQString(key->line));
        // A cursor at the selection's start means it was made leftwards, and a negative length
        // restores that direction. Characters 2 to 5 with the cursor at 2 come back as
        // setSelection(5, -3).
        if (selLength > 0 && cursor == selStart)
            setSelection(selStart + selLength, -selLength);
        else if (selLength > 0)
            setSelection(selStart, selLength);
        else
            setCursorPosition(cursor);
    }
    // A tooltip already on screen is left alone, so the watch does not rebuild it on every tick.
    if (!manager_.tooltip().exists())
        manager_.ShowTooltip(key->lowerKey);
}

} // namespace kq
