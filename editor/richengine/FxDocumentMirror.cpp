// The plain-text copy of a document and the narrowing of its change reports.
#include "editor/richengine/FxDocumentMirror.h"

#include "framework/qt/FxQtText.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace kq::qnt {

namespace {

int textLength(const QTextDocument& document) {
    return std::max(0, document.characterCount() - 1); // without the closing paragraph mark
}

} // namespace

// The cursor needs a non-const document, but it is used just to select. selectedText supplies the
// U+2029 breaks.
QString FxDocumentRange(const QTextDocument& document, int from, int to) {
    const int length = textLength(document);
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);
    if (from == to)
        return {};
    QTextCursor c(const_cast<QTextDocument*>(&document));
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    return c.selectedText();
}

// Must run before the first Update, which takes m_text to be the text from before the reported
// change.
void FxDocumentMirror::Reset(const QTextDocument& document) {
    m_text = FxDocumentRange(document, 0, textLength(document));
}

bool FxDocumentMirror::Update(const QTextDocument& document, int position, int removed, int added,
                              FxDocumentChange& change) {
    const int oldLength = static_cast<int>(m_text.size());
    const int newLength = textLength(document);
    position = std::clamp(position, 0, oldLength);
    removed = std::clamp(removed, 0, oldLength - position);
    added = std::clamp(added, 0, newLength - position);
    // With old length 10, new length 12 and a report of 3 removed and 4 added at 4, the sum is 11,
    // so the change becomes 6 removed and 8 added.
    if (oldLength - removed + added != newLength) {
        // A report that does not add up: everything from the position on has changed.
        removed = oldLength - position;
        added = newLength - position;
    }
    // The old text comes from the mirror and the new from the document, so `before` has to be
    // taken ahead of the replace below.
    QString before = m_text.mid(position, removed);
    QString after = FxDocumentRange(document, position, position + added);
    m_text.replace(position, removed, after);

    int head = 0;
    const int common = static_cast<int>(std::min(before.size(), after.size()));
    while (head < common && before[head] == after[head])
        ++head;
    // The tail may use only what the head left over, so no character is counted twice. For "aa"
    // becoming "aaa" the head is 2 and the tail 0, which reports one "a" inserted at position + 2.
    int tail = 0;
    while (tail < common - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    // Both sides are fully matched, as after a pure format change.
    if (head + tail == before.size() && head + tail == after.size())
        return false;
    change.position = position + head;
    change.removed = before.mid(head, before.size() - head - tail);
    change.inserted = after.mid(head, after.size() - head - tail);
    return true;
}

// A line break inside a paragraph becomes CR as well, so the engine's text no longer tells the two
// kinds apart. The parameter is a copy, so the caller's string stays as it was.
std::string FxEngineText(QString documentText) {
    documentText.replace(QChar::ParagraphSeparator, QLatin1Char('\r'));
    documentText.replace(QChar::LineSeparator, QLatin1Char('\r'));
    return FxFromQString(documentText);
}

} // namespace kq::qnt
