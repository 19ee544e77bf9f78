// The plain-text stand-in for the source-editor control.
#include "ide/shell/PlainSrcEdit.h"

#include "editor/preprocessor/Preprocess.h"
#include "editor/preprocessor/PreprocessMessage.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/Profile.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>

namespace kq::shell {

namespace {

// The editor keeps its text as Unicode with "\n" line ends, while files, the preprocessor and
// callers exchange ANSI bytes, with "\r\n" on the way out; the conversions sit at that border.
// Edits and cursor moves are reported through fire(), except that setWholeText() holds back the
// text event for loading and clearing. The highlighter asks the editor which words are keywords,
// and the font preference lives in an ini file of its own.
const char* kPreferenceSection = "Font";

std::string preferenceFile() {
    return (platform::appDataDir() / "plainedit.ini").string();
}

QString fromAnsi(const std::string& ansi) {
    return QString::fromStdString(platform::toUtf8(ansi));
}

// Keywords, remarks (from an apostrophe outside a string) and strings in the BASIC colours.
class BasicHighlighter : public QSyntaxHighlighter {
public:
    BasicHighlighter(QTextDocument* doc, const PlainSrcEdit& edit) : QSyntaxHighlighter(doc), edit_(edit) {}

protected:
    // Each line is scanned on its own with no state carried over, so a string left open ends with
    // its line.
    void highlightBlock(const QString& text) override {
        QTextCharFormat keyword, remark, quoted;
        keyword.setForeground(QColor(0, 0, 255));
        remark.setForeground(QColor(0, 128, 0));
        quoted.setForeground(QColor(163, 21, 21));
        bool inString = false;
        qsizetype wordStart = -1;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            // The blank imagined after the last character ends a word that reaches the end of the
            // line, so it is coloured like the others.
            const QChar c = i < text.size() ? text[i] : QChar(' ');
            const bool wordChar = c.isLetterOrNumber() || c == QLatin1Char('_');
            if (!inString && wordChar && wordStart < 0)
                wordStart = i;
            if (wordStart >= 0 && !wordChar) {
                const QString word = text.mid(wordStart, i - wordStart);
                // A keyword may be listed together with its opening parenthesis, so a word
                // followed by "(" is also looked up in that form.
                if (edit_.isKeyword(word) || (c == QLatin1Char('(') && edit_.isKeyword(word + "(")))
                    setFormat(static_cast<int>(wordStart), static_cast<int>(i - wordStart), keyword);
                wordStart = -1;
            }
            if (i == text.size())
                break;
            if (c == QLatin1Char('"')) {
                // A doubled quote inside a string closes and reopens it at once, so the colouring
                // carries on unbroken.
                inString = !inString;
                setFormat(static_cast<int>(i), 1, quoted);
            } else if (inString) {
                setFormat(static_cast<int>(i), 1, quoted);
            } else if (c == QLatin1Char('\'')) {
                setFormat(static_cast<int>(i), static_cast<int>(text.size() - i), remark);
                break;
            }
        }
    }

private:
    const PlainSrcEdit& edit_;
};

} // namespace

PlainSrcEdit::PlainSrcEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("txtEditor"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The document becomes the highlighter's parent and deletes it, so no pointer is kept here.
    new BasicHighlighter(document(), *this);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const int line = textCursor().blockNumber();
        // The signal also comes for moves within a line; only a change of line is passed on.
        if (line != lastLine_) {
            lastLine_ = line;
            fire(ChangeLine);
        }
    });
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (!quiet_ && (removed || added))
            fire(ChangeText);
    });
}

bool PlainSrcEdit::event(QEvent* e) {
    // The editor's own keys win over the menu shortcuts, as the control takes them first.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        // These are the four keys keyPressEvent() handles. Accepting the override makes Qt deliver
        // them as ordinary key presses; a key added there but not here would go to a menu shortcut
        // that uses it.
        if (key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_R || key->key() == Qt::Key_F ||
                                                        key->key() == Qt::Key_H || key->key() == Qt::Key_L)) {
            e->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(e);
}

void PlainSrcEdit::keyPressEvent(QKeyEvent* e) {
    // The comparison is exact, so Ctrl+Shift+F, for example, goes to the base class.
    if (e->modifiers() == Qt::ControlModifier) {
        switch (e->key()) {
        case Qt::Key_R:
            fire(PressRKey);
            return;
        case Qt::Key_F:
            Find();
            return;
        case Qt::Key_H:
            Replace();
            return;
        case Qt::Key_L:
            GotoLineAsk();
            return;
        default:
            break;
        }
    }
    QPlainTextEdit::keyPressEvent(e);
}

void PlainSrcEdit::setWholeText(const QString& text) {
    // The flag has to surround setPlainText(), which signals the change before it returns;
    // otherwise loading a file would count as an edit.
    quiet_ = true;
    setPlainText(text);
    quiet_ = false;
    // The new text leaves the cursor at the top, and the remembered line has to match, or the next
    // move would be compared with a line of the old text.
    lastLine_ = 0;
}

std::string PlainSrcEdit::ansiText() const {
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return platform::fromUtf8(text.toStdString());
}

bool PlainSrcEdit::LoadText(const std::string& lpszFilePath) {
    std::string bytes;
    if (!platform::readFile(lpszFilePath, bytes))
        return false;
    QString text = fromAnsi(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setWholeText(text);
    return true;
}

bool PlainSrcEdit::SaveText(const std::string& lpszFilePath) {
    return platform::writeFileAtomic(lpszFilePath, ansiText());
}

long PlainSrcEdit::MakeText(const std::string& Text) {
    // A replaced program is a change of the user's text.
    QString text = fromAnsi(Text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Called directly and not through setWholeText(), so that ChangeText is fired.
    setPlainText(text);
    return 1;
}

void PlainSrcEdit::ClearText() {
    setWholeText(QString());
}

long PlainSrcEdit::GetCurrentLine() {
    return textCursor().blockNumber();
}

bool PlainSrcEdit::GotoLine(long nLine) {
    const QTextBlock block = document()->findBlockByNumber(static_cast<int>(nLine - 1));
    if (!block.isValid())
        return false;
    setTextCursor(QTextCursor(block));
    centerCursor();
    return true;
}

bool PlainSrcEdit::GotoLineAsk() {
    bool ok = false;
    const int line = QInputDialog::getInt(this, QStringLiteral("Goto Line"), QStringLiteral("Line :"),
                                          static_cast<int>(GetCurrentLine()) + 1, 1, blockCount(), 1, &ok);
    return ok && GotoLine(line);
}

void PlainSrcEdit::Find() {
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Find"), QStringLiteral("Find what :"),
                                               QLineEdit::Normal, textCursor().selectedText(), &ok);
    if (!ok || text.isEmpty() || find(text))
        return;
    // Nothing was found from the cursor to the end, so the search starts once more from the top.
    // If that fails too, the cursor stays at the start.
    moveCursor(QTextCursor::Start);
    find(text);
}

void PlainSrcEdit::Replace() {
    bool ok = false;
    const QString what = QInputDialog::getText(this, QStringLiteral("Replace"), QStringLiteral("Find what :"),
                                               QLineEdit::Normal, textCursor().selectedText(), &ok);
    if (!ok || what.isEmpty())
        return;
    const QString with = QInputDialog::getText(
        this, QStringLiteral("Replace"), QStringLiteral("Replace with :"), QLineEdit::Normal, QString(), &ok);
    // Only Cancel stops here; an empty replacement is accepted and deletes each hit.
    if (!ok)
        return;
    QTextCursor edit(document());
    // The edit block joins all replacements into a single undo step.
    edit.beginEditBlock();
    // The search covers the whole document, wherever the cursor is, and ignores case. After
    // insertText() the hit stands behind the new text and the next search starts there, so
    // replacing "a" with "aa" does not find its own result and comes to an end.
    for (QTextCursor hit = document()->find(what); !hit.isNull(); hit = document()->find(what, hit))
        hit.insertText(with);
    edit.endEditBlock();
}

void PlainSrcEdit::Preference() {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font(), this, QString(), QFontDialog::MonospacedFonts);
    if (ok)
        setFont(chosen);
}

long PlainSrcEdit::SavePreference() {
    const std::string file = preferenceFile();
    // The size is written only when the face was, and the result is 1 only if both writes worked.
    return platform::writePrivateProfileString(kPreferenceSection, "Face", font().family().toStdString(),
                                               file) &&
                   platform::writePrivateProfileString(kPreferenceSection, "Size",
                                                       std::to_string(font().pointSize()), file)
               ? 1
               : 0;
}

long PlainSrcEdit::LoadPreference() {
    const std::string file = preferenceFile();
    const std::string face = platform::getPrivateProfileString(kPreferenceSection, "Face", "", 200, file);
    const int size = platform::getPrivateProfileInt(kPreferenceSection, "Size", 0, file);
    // A missing file yields an empty face and size 0, so the current font stays. Qt reports a
    // point size of -1 for a font set in pixels, and such a stored value is turned down as well.
    if (face.empty() || size <= 0)
        return 0;
    setFont(QFont(QString::fromStdString(face), size));
    return 1;
}

void PlainSrcEdit::SetKeywordList(const std::string& lpszKeywordsCommaSep) {
    // Words are stored trimmed and in lower case, and a further call adds to the list without
    // clearing it.
    for (const QString& word : fromAnsi(lpszKeywordsCommaSep).split(QLatin1Char(','), Qt::SkipEmptyParts))
        keywords_.insert(word.trimmed().toLower());
}

void PlainSrcEdit::SetHelpTooltip(const std::string& lpszPhrase, const std::string& lpszHelp) {
    helpTexts_[lpszPhrase] = lpszHelp;
}

void PlainSrcEdit::PrintText() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        print(&printer);
}

bool PlainSrcEdit::SetDevice(const std::string& DeviceName) {
    const QString line = QStringLiteral("Const Device = ") + fromAnsi(DeviceName);
    bool found = false;
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        QString squeezed = block.text();
        // Dropping blanks and tabs and ignoring case lets "CONST  Device=X" match as well. The
        // loop does not stop at the first match, so every such line names the same device
        // afterwards.
        squeezed.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
        if (!squeezed.toLower().startsWith(QStringLiteral("constdevice=")))
            continue;
        QTextCursor whole(block);
        // The selection ends before the line break, so the replacement keeps the number of lines
        // and the loop can go on to the next block.
        whole.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        whole.insertText(line);
        found = true;
    }
    if (!found) {
        const QString first = document()->firstBlock().text();
        // The number of leading tabs is the length lost by stripping them: "\t\tDim A" has 7
        // characters, 5 remain, so the new line is indented by 2 tabs like the old first line.
        const qsizetype tabs =
            first.size() - QString(first).remove(QRegularExpression(QStringLiteral("^\t+"))).size();
        QTextCursor start(document());
        start.insertText(QString(tabs, QLatin1Char('\t')) + line + QLatin1Char('\n'));
    }
    edit.endEditBlock();
    return true;
}

std::string PlainSrcEdit::Preprocess(const std::string& OutputPath, const std::string& SysLibPath) {
    // The input is the text in the editor, unsaved changes included, and not the file on disk.
    return edt::PreprocessMessage(edt::Preprocess(ansiText(), OutputPath, SysLibPath),
                                  edt::UserLanguageIsKorean());
}

} // namespace kq::shell
