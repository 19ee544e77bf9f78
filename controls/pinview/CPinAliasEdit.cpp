// The alias edit: typing marks a change outstanding; Enter and losing the focus commit it.
#include "controls/pinview/CPinAliasEdit.h"

#include "platform/CodePage.h"

#include <QKeyEvent>

namespace kq {

// Records each typed change with the cell it belongs to and leaves writing it to the `commit`
// callback; text set through SetTextQuietly is not recorded.
CPinAliasEdit::CPinAliasEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (suppress)
            return;
        text = platform::fromUtf8(t.toStdString());
        storedRow = pendingRow;
        storedColumn = pendingColumn;
        committed = false;
    });
}

void CPinAliasEdit::SetTextQuietly(const std::string& bytes) {
    // setText emits textChanged before it returns, so the flag must enclose the call.
    suppress = true;
    setText(QString::fromStdString(platform::toUtf8(bytes)));
    suppress = false;
}

void CPinAliasEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (enterPressed)
            enterPressed();
        // Enter is not passed on to QLineEdit, so its own returnPressed handling does not run.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CPinAliasEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (commit)
        commit();
}

} // namespace kq
