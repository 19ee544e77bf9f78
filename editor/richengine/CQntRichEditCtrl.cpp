// The rich-text engine's editing control: its making, and the text model the engine reads and
// writes through it.
#include "editor/richengine/CQntRichEditCtrl.h"

#include "editor/richengine/CFxClauseColorStyle.h"
#include "editor/richengine/CQntNoteEnvironment.h"
#include "editor/richengine/FxDocumentMirror.h"
#include "editor/richengine/RichEngineServices.h"
#include "editor/richengine/RichText.h"
#include "framework/qt/FxQtText.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace kq::qnt {

namespace {

// Line breaks of every kind as the paragraph breaks of the document.
QString toDocumentText(const std::string& text) {
    // Each break ends up as a line feed, which QTextCursor::insertText turns into a new block. The
    // line functions below count on this: one line of the engine is one QTextBlock.
    return FxToQString(FxConvertLineBreaks(text, FxLineBreakMode::kToLf));
}

} // namespace

CQntRichEditCtrl::CQntRichEditCtrl(RichEngineServices* engine, QWidget* parent)
    : QTextEdit(parent), m_engine(engine) {
    // The engine keeps its own undo groups; text comes in as plain text only.
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    setAcceptDrops(false);
    // Without wrapping a block takes up a single row on screen, so moving by blocks, as
    // ProcessArrowKey does, is moving by visible lines.
    setLineWrapMode(QTextEdit::NoWrap);
    setTabChangesFocus(false);
    // The mirror takes the starting text before the change report is connected, so the first
    // report has the right text to be compared with.
    m_mirror.Reset(*document());
    QObject::connect(
        document(), &QTextDocument::contentsChange, this,
        [this](int position, int removed, int added) { OnDocumentChange(position, removed, added); });
}

CQntRichEditCtrl::~CQntRichEditCtrl() = default;

int CQntRichEditCtrl::InitRichEditCtrl(bool hidden, QWidget* parent, bool border, bool tabStop) {
    m_initialised = 1;
    // setParent hides a widget even when it was showing, so the visibility is set after it.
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
        // QFont refuses a point size of zero or less, so a stored 0 or -3 becomes 1.
        f.setPointSize(std::max(1, m_engine->Environment().GetInt(kEnvFontPixel, 9)));
        setFont(f);
    }
    m_helpTip.CreateTip(14, 0);
    return 1;
}

// Holds only while a key-down or menu command is being run: PreTranslateKeyDown clears m_ctrlDown
// when it returns, however long the key itself stays down.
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
    // The length of a block counts its paragraph separator, so "ab" reports 3 and gives 2 here.
    const QTextBlock block = document()->findBlockByNumber(line);
    return block.isValid() ? block.length() - 1 : 0;
}

// A negative position means the start of the selection, and one that no block holds falls to the
// last line, so the result is a valid line number.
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
    // characterCount includes the separator that ends the last paragraph, so an empty document has
    // length 0.
    const int length = document()->characterCount() - 1;
    QTextCursor c = textCursor();
    // A negative start drops the selection and leaves the caret in place. A negative end means the
    // end of the text, so SetSel(0, -1) selects everything.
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
    // The end is clamped against the clamped start, so a reversed range comes out empty. In "abc",
    // 2..9 gives "c" and 3..1 gives nothing.
    start = std::clamp(start, 0, length);
    end = std::clamp(end, start, length);
    if (start == end)
        return {};
    return FxEngineText(FxDocumentRange(*document(), start, end));
}

void CQntRichEditCtrl::ReplaceSel(const std::string& text) {
    // The document reports the change from inside insertText, so the depth must be raised before
    // it for OnDocumentChange to see an engine change.
    ++m_internal;
    QTextCursor c = textCursor();
    c.insertText(toDocumentText(text));
    setTextCursor(c);
    --m_internal;
}

void CQntRichEditCtrl::SetRedraw(bool redraw) {
    // Calls nest: after false, false, true the count is 1 and drawing stays off until one more
    // true. A surplus true stops at 0 and cannot cancel a later false.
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
    // cursorRect answers in viewport coordinates, so the same position gives other values once the
    // text has scrolled.
    const QRect r = cursorRect(c);
    x = r.left();
    y = r.top();
}

// ---- mouse

void CQntRichEditCtrl::mousePressEvent(QMouseEvent* event) {
    m_lineBeforeKey = LineFromChar(-1);
    // What a click changes (the middle button pastes on X11) is no typed key and no Enter.
    m_lastClassification = 0;
    m_lastKey = 0;
    // Must come before the base call: the toolkit may commit a composition during that call, and
    // inputMethodEvent then registers the echo to expect.
    m_imeEcho.Forget();
    m_inMousePress = true;
    QTextEdit::mousePressEvent(event);
    m_inMousePress = false;
    m_repaintCaretLine = 1;
    OnMayTransferLine(true);
    if (m_engine)
        m_engine->FireChangeLineIfNecessary();
}

void CQntRichEditCtrl::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText())
        return;
    // Only the text is copied into fresh data, so HTML or images in the source never reach the
    // base class.
    QMimeData storable;
    storable.setText(FxStorableQString(source->text()));
    QTextEdit::insertFromMimeData(&storable);
}

void CQntRichEditCtrl::mouseReleaseEvent(QMouseEvent* event) {
    // The toolkit's middle-button paste happens on release, inside the base call, so the key state
    // is cleared before it and the change flushed after it.
    m_lastClassification = 0;
    m_lastKey = 0;
    QTextEdit::mouseReleaseEvent(event);
    if (m_helpTip.isVisible())
        QMetaObject::invokeMethod(
            this, [this] { OnRenewEWindow(0); }, Qt::QueuedConnection);
    FlushChange();
}

} // namespace kq::qnt
