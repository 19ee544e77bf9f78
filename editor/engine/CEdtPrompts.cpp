// The engine's prompts shown with Qt's standard dialogs.
#include "editor/engine/CEdtPrompts.h"

#include "editor/engine/CEdtHostMessage.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

namespace kq::edt {

// Puts the engine's requests to the user on screen as Qt dialogs over the active window, and
// passes folders to the desktop. Message and Question turn their ANSI texts into Qt strings
// through qt() first. The event type of CEdtHostMessage also lives here, registered with Qt on the
// first call and the same on every later one.
QEvent::Type CEdtHostMessage::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

namespace {

QString qt(const std::string& ansi) {
    return QString::fromUtf8(platform::toUtf8(ansi));
}

} // namespace

void CEdtQtPrompts::Message(const std::string& text, const std::string& caption) {
    QMessageBox::information(QApplication::activeWindow(),
                             caption.empty() ? QApplication::applicationName() : qt(caption), qt(text));
}

bool CEdtQtPrompts::Question(const std::string& text, const std::string& caption) {
    // Any answer but Yes, closing the box included, gives false.
    return QMessageBox::question(QApplication::activeWindow(), qt(caption), qt(text)) == QMessageBox::Yes;
}

bool CEdtQtPrompts::ChooseColor(QColor& colour) {
    // A cancelled dialog returns an invalid colour; the caller's colour is then left untouched.
    const QColor chosen = QColorDialog::getColor(Qt::white, QApplication::activeWindow());
    if (!chosen.isValid())
        return false;
    colour = chosen;
    return true;
}

bool CEdtQtPrompts::PrintDialog(QPrinter& printer, int minPage, int maxPage) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setMinMax(minPage, maxPage);
    // The range starts out as all the laid-out pages.
    dialog.setFromTo(minPage, maxPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

void CEdtQtPrompts::OpenFolder(const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

} // namespace kq::edt
