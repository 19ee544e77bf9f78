// A copy of a text document's plain text, kept beside it so that every change of the document can
// be told as the text it removed and the text it put in, whoever made it.
#pragma once

#include <QString>

#include <string>

class QTextDocument;

namespace kq::qnt {

// One change of the text: at `position`, `removed` gave way to `inserted` (paragraph breaks as
// the document holds them, U+2029).
struct FxDocumentChange {
    int position = 0;
    QString removed;
    QString inserted;
};

class FxDocumentMirror {
public:
    // Takes the document's whole text as it is now.
    void Reset(const QTextDocument& document);
    // Follows one contentsChange report of the document. The document may report a wider span
    // than changed (a format change, a span past the end of the text); the change is narrowed to
    // the characters that differ. False when no character changed.
    bool Update(const QTextDocument& document, int position, int removed, int added,
                FxDocumentChange& change);
    const QString& Text() const { return m_text; }

private:
    QString m_text;
};

// The document's characters in [from, to), paragraph breaks as U+2029.
QString FxDocumentRange(const QTextDocument& document, int from, int to);

// The document's text as the engine holds it: paragraph breaks as CR, in the ANSI code page.
std::string FxEngineText(QString documentText);

} // namespace kq::qnt
