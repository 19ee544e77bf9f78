// The rich-text engine's editing control: keys, undo groups, indentation, re-colouring and the
// help tooltip.
#include "editor/richengine/CQntRichEditCtrl.h"

#include "editor/engine/CEdtHostMessage.h"
#include "editor/engine/CEdtPrompts.h"
#include "editor/engine/VirtualKeys.h"
#include "editor/richengine/BackgroundDiversify.h"
#include "editor/richengine/CFxClauseColorStyle.h"
#include "editor/richengine/CQntNoteEnvironment.h"
#include "editor/richengine/FxDocumentMirror.h"
#include "editor/richengine/FxRichClipboard.h"
#include "editor/richengine/RichEditUtil.h"
#include "editor/richengine/RichEngineServices.h"
#include "editor/richengine/RichText.h"
#include "framework/qt/FxQtText.h"
#include "platform/CodePage.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cctype>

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

// The lengths of the text's pieces between paragraph breaks.
std::vector<int> pieceLengths(const QString& text, QChar separator) {
    std::vector<int> pieces(1, 0);
    for (QChar c : text) {
        if (c == separator)
            pieces.push_back(0);
        else
            ++pieces.back();
    }
    return pieces;
}

// The document's text as the engine holds it: paragraph breaks as CR.
std::string engineText(QString text) {
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\r'));
    text.replace(QChar::LineSeparator, QLatin1Char('\r'));
    return FxFromQString(text);
}

// Line breaks of every kind as the paragraph breaks of the document.
QString toDocumentText(const std::string& text) {
    return FxToQString(FxConvertLineBreaks(text, FxLineBreakMode::kToLf));
}

} // namespace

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
    if (!text.isEmpty() && text.at(0).isPrint())
        return edt::VK_OEM_1;
    return 0;
}

CQntRichEditCtrl::CQntRichEditCtrl(RichEngineServices* engine, QWidget* parent)
    : QTextEdit(parent), m_engine(engine) {
    // The engine keeps its own undo groups; text comes in as plain text only.
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    setAcceptDrops(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setTabChangesFocus(false);
    m_mirror.Reset(*document());
    QObject::connect(
        document(), &QTextDocument::contentsChange, this,
        [this](int position, int removed, int added) { OnDocumentChange(position, removed, added); });
}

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
                      (last.isValid() ? last.blockNumber() : document()->blockCount() - 1) - first.blockNumber() + 1);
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

void CQntRichEditCtrl::FollowColours(const FxDocumentChange& change, bool changed, int first, int count) {
    if (changed) {
        const QTextBlock block = document()->findBlock(change.position);
        const int line = block.blockNumber();
        if (!m_colours.Replace(line, change.position - block.position(),
                               pieceLengths(change.removed, QChar::ParagraphSeparator),
                               pieceLengths(change.inserted, QChar::ParagraphSeparator))) {
            ForgetColours(); // the copy lost step with the document: better none than wrong ones
            return;
        }
        const int made = static_cast<int>(change.inserted.count(QChar::ParagraphSeparator)) + 1;
        count = std::max(first + count, line + made) - std::min(first, line);
        first = std::min(first, line);
    }
    QTextBlock block = document()->findBlockByNumber(std::max(0, first));
    for (int line = std::max(0, first); line < first + count && block.isValid(); ++line, block = block.next())
        ShowLineColours(block, line);
}

void CQntRichEditCtrl::ForgetColours() {
    m_colours.Reset();
    if (document()->blockCount() > 1 || document()->characterCount() > 1)
        m_colours.Replace(0, 0, {0}, pieceLengths(document()->toPlainText(), QLatin1Char('\n')));
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        if (!block.layout()->formats().isEmpty())
            block.layout()->clearFormats();
}

void CQntRichEditCtrl::ShowLineColours(const QTextBlock& block, int line) {
    if (line >= m_colours.LineCount())
        return;
    QTextLayout* layout = block.layout();
    // A composition shows inside the line: the colours after it move past it.
    const int preeditAt = layout->preeditAreaText().isEmpty() ? -1 : layout->preeditAreaPosition();
    const int preeditLength = static_cast<int>(layout->preeditAreaText().size());
    QList<QTextLayout::FormatRange> ranges;
    const FxColourLines::Spans& spans = m_colours.LineSpans(line);
    ranges.reserve(static_cast<qsizetype>(spans.size() + 1) + (preeditAt < 0 ? 0 : m_preeditFormats.size()));
    auto add = [&ranges, this](int start, int length, COLORREF colour) {
        if (length > 0)
            ranges.push_back({start, length, ColourFormat(colour)});
    };
    for (const FxColourSpan& span : spans) {
        if (preeditAt < 0 || span.start + span.length <= preeditAt) {
            add(span.start, span.length, span.colour);
        } else if (span.start >= preeditAt) {
            add(span.start + preeditLength, span.length, span.colour);
        } else {
            add(span.start, preeditAt - span.start, span.colour);
            add(preeditAt + preeditLength, span.start + span.length - preeditAt, span.colour);
        }
    }
    if (preeditAt >= 0)
        for (QTextLayout::FormatRange range : m_preeditFormats) { // drawn over the colours
            range.start += preeditAt;
            ranges.push_back(range);
        }
    layout->setFormats(ranges);
}

const QTextCharFormat& CQntRichEditCtrl::ColourFormat(COLORREF colour) {
    for (const auto& [known, format] : m_colourFormats)
        if (known == colour)
            return format;
    QTextCharFormat format;
    format.setForeground(FxQColor(colour));
    return m_colourFormats.emplace_back(colour, format).second;
}

QColor CQntRichEditCtrl::DrawnColour(int pos) const {
    const QTextBlock block = document()->findBlock(pos);
    const int column = pos - block.position();
    if (block.isValid() && block.layout() != nullptr)
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (column >= range.start && column < range.start + range.length && range.format.hasProperty(QTextFormat::ForegroundBrush))
                return range.format.foreground().color();
    return palette().color(QPalette::Text);
}

void CQntRichEditCtrl::RecordChange(const FxDocumentChange& change) {
    const bool typed = m_lastClassification == kClassPlainKey || m_lastClassification == kClassTypeOver;
    auto action = std::make_unique<CFxTextAmendAction>();
    action->position = change.position;
    action->removed = engineText(change.removed);
    action->inserted = engineText(change.inserted);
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

CQntRichEditCtrl::~CQntRichEditCtrl() = default;

int CQntRichEditCtrl::InitRichEditCtrl(bool hidden, QWidget* parent, bool border, bool tabStop) {
    m_initialised = 1;
    if (parent && parentWidget() != parent)
        setParent(parent);
    setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
    setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    ResetActions();
    if (m_engine)
        m_engine->ColorStyle().SetWordCharMode(3);
    setVisible(!hidden);
    if (m_engine) {
        QFont f(FxToQString(m_engine->Environment().GetString(kEnvFontFace)));
        f.setPointSize(std::max(1, m_engine->Environment().GetInt(kEnvFontPixel, 9)));
        setFont(f);
    }
    m_helpTip.CreateTip(14, 0);
    return 1;
}

int CQntRichEditCtrl::IsControlKeyPressed() const {
    return m_menuCommand != 0 || m_ctrlDown ? 1 : 0;
}

// ---- FxRichEditText on the document

int CQntRichEditCtrl::GetLineCount() const {
    return document()->blockCount();
}

int CQntRichEditCtrl::LineIndex(int line) const {
    if (line == -1)
        line = LineFromChar(-1);
    const QTextBlock block = document()->findBlockByNumber(line);
    return block.isValid() ? block.position() : -1;
}

int CQntRichEditCtrl::LineLength(int line) const {
    if (line == -1)
        line = LineFromChar(-1);
    const QTextBlock block = document()->findBlockByNumber(line);
    return block.isValid() ? block.length() - 1 : 0;
}

int CQntRichEditCtrl::LineFromChar(int pos) const {
    if (pos < 0)
        pos = textCursor().selectionStart();
    const QTextBlock block = document()->findBlock(pos);
    return block.isValid() ? block.blockNumber() : document()->blockCount() - 1;
}

void CQntRichEditCtrl::GetSel(int& start, int& end) const {
    const QTextCursor c = textCursor();
    start = c.selectionStart();
    end = c.selectionEnd();
}

void CQntRichEditCtrl::SetSel(int start, int end) {
    const int length = document()->characterCount() - 1;
    QTextCursor c = textCursor();
    if (start < 0) {
        c.clearSelection();
    } else {
        if (end < 0 || end > length)
            end = length;
        start = std::clamp(start, 0, length);
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
    }
    ++m_internal;
    setTextCursor(c);
    --m_internal;
}

std::string CQntRichEditCtrl::GetTextRange(int start, int end) const {
    const int length = document()->characterCount() - 1;
    start = std::clamp(start, 0, length);
    end = std::clamp(end, start, length);
    if (start == end)
        return {};
    return engineText(FxDocumentRange(*document(), start, end));
}

void CQntRichEditCtrl::ReplaceSel(const std::string& text) {
    ++m_internal;
    QTextCursor c = textCursor();
    c.insertText(toDocumentText(text));
    setTextCursor(c);
    --m_internal;
}

void CQntRichEditCtrl::SetRangeColor(int start, int end, COLORREF colour) {
    start = std::max(0, start);
    end = std::min(end, document()->characterCount() - 1);
    if (end <= start)
        return;
    QTextBlock block = document()->findBlock(start);
    for (int line = block.blockNumber(); block.isValid() && block.position() < end; ++line, block = block.next()) {
        m_colours.Paint(line, start - block.position(), end - block.position(), colour);
        ShowLineColours(block, line);
    }
    document()->markContentsDirty(start, end - start); // lays the lines out again and draws them
}

void CQntRichEditCtrl::SetRedraw(bool redraw) {
    m_redrawOff = std::max(0, m_redrawOff + (redraw ? -1 : 1));
    const bool on = m_redrawOff == 0;
    viewport()->setUpdatesEnabled(on);
    if (on && redraw)
        viewport()->update();
}

bool CQntRichEditCtrl::SetChangeNotify(bool on) {
    const bool was = m_changeNotify;
    m_changeNotify = on;
    return was;
}

void CQntRichEditCtrl::PosFromChar(int pos, int& x, int& y) const {
    QTextCursor c(document());
    c.setPosition(std::clamp(pos, 0, document()->characterCount() - 1));
    const QRect r = cursorRect(c);
    x = r.left();
    y = r.top();
}

void CQntRichEditCtrl::AppendRuns(const QString& text, const std::vector<ColourRun>& runs) {
    ++m_internal;
    m_appending = true;
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    const QTextBlock start = c.block();
    const int firstLine = start.blockNumber();
    const int firstColumn = c.position() - start.position();
    QString plain = text;
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // One insertion and one layout for the whole piece; its colours are in place before the
    // layout, which comes when the edit block ends.
    c.beginEditBlock();
    c.insertText(plain);
    const std::vector<int> pieces = pieceLengths(plain, QLatin1Char('\n'));
    if (!m_colours.Replace(firstLine, firstColumn, {0}, pieces))
        ForgetColours();
    std::size_t next = 0;
    int lineStart = 0; // of the line in `plain`
    QTextBlock block = start;
    for (std::size_t i = 0; i < pieces.size() && block.isValid(); ++i, block = block.next()) {
        const int line = firstLine + static_cast<int>(i);
        const int lineEnd = lineStart + pieces[i];
        const int column = i == 0 ? firstColumn : 0;
        for (; next < runs.size() && runs[next].start < lineEnd; ++next) {
            const ColourRun& run = runs[next];
            m_colours.Paint(line, std::max(run.start, lineStart) - lineStart + column,
                            std::min(run.start + run.length, lineEnd) - lineStart + column, run.colour);
            if (run.start + run.length > lineEnd)
                break; // it goes on past the break
        }
        ShowLineColours(block, line);
        lineStart = lineEnd + 1;
    }
    c.endEditBlock();
    m_appending = false;
    --m_internal;
}

void CQntRichEditCtrl::BeginLoad() {
    m_inLoad = true;
}

void CQntRichEditCtrl::EndLoad() {
    if (!m_inLoad)
        return;
    m_inLoad = false;
    m_mirror.Reset(*document());
}

// ---- keys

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
    const bool consumed = PreTranslateKeyDown(key, shift, ctrl);
    if (consumed)
        return;
    if (key == edt::VK_RETURN && (mods & Qt::ShiftModifier)) {
        // A line break is always a new paragraph, never a soft break inside one.
        QKeyEvent plain(QEvent::KeyPress, event->key(), mods & ~Qt::ShiftModifier, event->text());
        QTextEdit::keyPressEvent(&plain);
    } else {
        QTextEdit::keyPressEvent(event);
    }
    FlushChange();
}

void CQntRichEditCtrl::keyReleaseEvent(QKeyEvent* event) {
    const int key = FxVirtualKeyOf(event->key(), event->text());
    QTextEdit::keyReleaseEvent(event);
    QMetaObject::invokeMethod(
        this, [this, key] { OnRenewEWindow(key); }, Qt::QueuedConnection);
}

bool CQntRichEditCtrl::PreTranslateKeyDown(int key, bool shift, bool ctrl) {
    // The Ctrl state of this key press; a context-menu command counts as Ctrl held.
    struct CtrlState {
        bool& flag;
        ~CtrlState() { flag = false; }
    } ctrlState{m_ctrlDown};
    m_ctrlDown = ctrl;
    m_lineBeforeKey = LineFromChar(-1);
    int s = 0, e = 0;
    GetSel(s, e);
    if (m_engine && (key == edt::VK_BACK || key == edt::VK_RETURN || key == edt::VK_END ||
                     key == edt::VK_HOME || key == edt::VK_UP || key == edt::VK_DOWN))
        m_engine->FireChangeLineIfNecessary();
    if (m_engine && key == edt::VK_F3 && m_engine->Environment().GetInt(kEnvF3Find, 0) != 0 &&
        !m_engine->GetLastFindText().empty()) {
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
    if (key == edt::VK_TAB && BlockIndent(shift, s, e))
        return true;
    if (control && (key == 'R' || key == 'E' || key == 'J')) {
        if (key == 'R' && m_engine)
            m_engine->PostToHost(edt::WM_EDT_PRESSRKEY);
        return true;
    }
    if (isReadOnly() && !(control && (key == 'C' || key == 'A')) && key != edt::VK_LEFT &&
        key != edt::VK_RIGHT && key != edt::VK_UP && key != edt::VK_DOWN && key != edt::VK_HOME &&
        key != edt::VK_END)
        return true;

    m_selectionBeforeKey = s < e ? GetTextRange(s, e) : std::string();
    auto action = std::make_unique<CFxTextAmendAction>();
    FxSystemClipboard systemClipboard;
    FxClipboard& clipboard = m_engine ? m_engine->Clipboard() : static_cast<FxClipboard&>(systemClipboard);
    int result = 0;
    if (m_engine)
        result = action->Classify(*this, key, control, m_pendingReplacedText, IsRichEdit10(), clipboard,
                                  m_engine->Prompts(), m_lastSel);
    m_lastClassification = result;
    m_menuCommand = 0;
    switch (result) {
    case kClassNavigation:
        if (!shift && key >= edt::VK_LEFT && key <= edt::VK_DOWN) {
            if (ProcessArrowKey(key, s, e)) {
                OnMayTransferLine(true);
                return true;
            }
        }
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
        ApplyClassifiedAction(std::move(action), s);
        return true;
    case kClassPlainKey:
    case kClassTypeOver:
        m_startBeforeKey = s;
        return false;
    default:
        return false;
    }
}

void CQntRichEditCtrl::ApplyClassifiedAction(std::unique_ptr<CFxTextAmendAction> action, int s) {
    (void)s;
    const int c = LineFromChar(-1);
    CFxTextAmendAction* applied = action.get();
    Push(std::move(action));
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
        const int pos = LineIndex(i);
        auto action = std::make_unique<CFxTextAmendAction>();
        action->position = pos;
        if (!shift) {
            action->kind = kAmendInsert;
            action->inserted = "\t";
        } else if (GetTextRange(pos, pos + 1) == "\t") {
            action->kind = kAmendDelete;
            action->removed = "\t";
        } else {
            continue;
        }
        action->mark = recorded ? kMarkJoin : kMarkNewGroup;
        recorded = true;
        action->Apply(*this, false);
        Push(std::move(action));
    }
    SetSel(LineIndex(first), LineIndex(last) + LineLength(last));
    SetChangeNotify(true);
    SetRedraw(true);
    if (recorded && m_engine)
        m_engine->FireChangeTextIfNecessary();
    return true;
}

int CQntRichEditCtrl::ProcessArrowKey(int key, int s, int e) {
    const int length = FxRichEditGetTextLength(*this);
    int x = 0, y = 0;
    auto caretTo = [this](int p) { SetSel(p, p); };
    switch (key) {
    case edt::VK_LEFT: {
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
        if (up && line == 0) {
            caretTo(s);
            return 1;
        }
        if (!up && line >= GetLineCount() - 1) {
            caretTo(e);
            return 1;
        }
        PosFromChar(e, x, y);
        m_goalX = std::max(m_goalX, x);
        const int target = up ? line - 1 : line + 1;
        const int first = LineIndex(target);
        int best = first, bestDistance = -1;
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

void CQntRichEditCtrl::OnMayTransferLine(bool suppressRedraw) {
    if (LineFromChar(-1) == m_lineBeforeKey)
        return;
    m_repaintCaretLine = 1;
    if (m_lineBeforeKey < 0 || m_lineBeforeKey >= GetLineCount() || !m_engine)
        return;
    int x = 0, y = 0;
    PosFromChar(LineIndex(m_lineBeforeKey) + LineLength(m_lineBeforeKey), x, y);
    if (x >= 0 && x < viewport()->width() && y >= 0 && y < viewport()->height())
        m_engine->DiversifyFewLines(m_lineBeforeKey, 1, this, suppressRedraw, true,
                                    m_engine->Environment().m_colorVars);
}

void CQntRichEditCtrl::RecolourLines(int from, int to, bool suppressRedraw) {
    if (m_engine)
        m_engine->DiversifyFewLines(from, to - from + 1, this, suppressRedraw, true,
                                    m_engine->Environment().m_colorVars);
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
    const bool notify = SetChangeNotify(false);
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
    (void)notify;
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

void CQntRichEditCtrl::inputMethodEvent(QInputMethodEvent* event) {
    const bool input = !event->commitString().isEmpty() || !event->preeditString().isEmpty() ||
                       event->replacementLength() > 0;
    if (input && !isReadOnly()) {
        int s = 0, e = 0;
        GetSel(s, e);
        if (s < e) {
            m_pendingReplacedText = GetTextRange(s, e);
            m_selectionBeforeKey = m_pendingReplacedText;
        }
        m_lastClassification = m_pendingReplacedText.empty() ? kClassPlainKey : kClassTypeOver;
        m_startBeforeKey = s;
        m_lastKey = edt::VK_PROCESSKEY;
    }
    m_preeditFormats.clear();
    for (const QInputMethodEvent::Attribute& a : event->attributes()) {
        const QTextCharFormat format = qvariant_cast<QTextFormat>(a.value).toCharFormat();
        if (a.type == QInputMethodEvent::TextFormat && format.isValid())
            m_preeditFormats.push_back({a.start, a.length, format});
    }
    m_inInputMethod = true;
    QTextEdit::inputMethodEvent(event);
    m_inInputMethod = false;
    // The toolkit gives the composition's line its formats inside an edit of the document, whose
    // change report lays the line's colours over them (OnDocumentChange) before the line is laid
    // out; setting them again here would leave the line without a layout, drawn blank.
    // A commit ends the composition: the next one starts afresh.
    if (!event->commitString().isEmpty() || event->preeditString().isEmpty())
        m_compositionRecorded = false;
    FlushChange();
}

// ---- mouse, menu, focus

void CQntRichEditCtrl::mousePressEvent(QMouseEvent* event) {
    m_lineBeforeKey = LineFromChar(-1);
    // What a click changes (the middle button pastes on X11) is no typed key and no Enter.
    m_lastClassification = 0;
    m_lastKey = 0;
    QTextEdit::mousePressEvent(event);
    m_repaintCaretLine = 1;
    OnMayTransferLine(true);
    if (m_engine)
        m_engine->FireChangeLineIfNecessary();
}

void CQntRichEditCtrl::mouseReleaseEvent(QMouseEvent* event) {
    m_lastClassification = 0;
    m_lastKey = 0;
    QTextEdit::mouseReleaseEvent(event);
    if (m_helpTip.isVisible())
        QMetaObject::invokeMethod(
            this, [this] { OnRenewEWindow(0); }, Qt::QueuedConnection);
    FlushChange();
}

void CQntRichEditCtrl::focusOutEvent(QFocusEvent* event) {
    m_tooltipArmed = 0;
    m_helpTip.hide();
    QTextEdit::focusOutEvent(event);
}

void CQntRichEditCtrl::HideTip() {
    m_helpTip.SetDuration(1);
}

void CQntRichEditCtrl::wheelEvent(QWheelEvent* event) {
    HideTip();
    QTextEdit::wheelEvent(event);
}

void CQntRichEditCtrl::scrollContentsBy(int dx, int dy) {
    if (dy != 0)
        HideTip();
    QTextEdit::scrollContentsBy(dx, dy);
}

// ---- help tooltip

void CQntRichEditCtrl::SetHelpTooltip(const std::string& phrase, const std::string& help) {
    m_helpTable[platform::lowerAnsi(phrase)] = help;
}

int CQntRichEditCtrl::OnRenewEWindow(int key) {
    int s = 0, e = 0;
    GetSel(s, e);
    if (s < e)
        return 0;
    const int line = LineFromChar(s);
    int distance = -1;
    const std::string help =
        edt::FindHelpInPrefix(GetTextRange(LineIndex(line), s), m_helpTable, m_endChars, &distance);
    if (distance == 0 && key != edt::VK_LEFT && key != edt::VK_RIGHT && key != edt::VK_UP &&
        key != edt::VK_DOWN && key != edt::VK_HOME && key != edt::VK_END)
        m_tooltipArmed = 1;
    if (distance < 0) {
        m_tooltipArmed = 0;
        m_helpTip.SetDuration(1);
        return 0;
    }
    const QString text = FxToQString(help);
    if ((m_helpTip.isVisible() && m_helpTip.TipText() == text) || !m_tooltipArmed)
        return 0;
    m_helpTip.SetTipText(text);
    if (m_tooltipColour != -1)
        m_helpTip.SetBackColor(FxQColor(static_cast<COLORREF>(m_tooltipColour)));
    m_helpTip.SetDuration(300000);
    const QRect caret = cursorRect();
    QRect placed;
    QPoint at = viewport()->mapToGlobal(caret.topLeft());
    m_helpTip.ShowTipAt(&at, &placed, false, 0);
    const int fontPixel = m_engine ? m_engine->Environment().GetInt(kEnvFontPixel, 9) : 9;
    at = viewport()->mapToGlobal(QPoint(caret.left(), caret.top() + fontPixel + 10));
    m_helpTip.ShowTipAt(&at, nullptr, false, 0);
    return 0;
}

} // namespace kq::qnt
