// Qt's dialogs for the setup wizard.
#include "ide/wizard/WizardDialogHost.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace kq {

// Joins the pieces in pairs: "Text|*.txt|All|*.*" becomes "Text (*.txt);;All (*.*)". A last piece
// without a partner is dropped, and an empty filter gives an empty result.
QString WizardQtFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

// A cancelled dialog gives a null QString, which arrives at the caller as an empty path.
std::string WizardDialogHost::showOpen(const std::string& filter) {
    return QFileDialog::getOpenFileName(m_owner, QString(), QString(), WizardQtFilter(filter)).toStdString();
}

std::string WizardDialogHost::showSave(const std::string& filter) {
    // The wizard asks about overwriting itself.
    return QFileDialog::getSaveFileName(m_owner, QString(), QString(), WizardQtFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite)
        .toStdString();
}

WizardHost::Answer WizardDialogHost::ask(const std::string& text, const std::string& title) {
    const auto b = QMessageBox::warning(m_owner, QString::fromStdString(title), QString::fromStdString(text),
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Whatever is neither Yes nor No counts as Cancel; closing the box with Esc ends here too,
    // since Cancel is its escape button.
    return b == QMessageBox::Yes ? Answer::Yes : b == QMessageBox::No ? Answer::No : Answer::Cancel;
}

// Modal: the call returns only after the user has closed the box.
void WizardDialogHost::messageBox(const std::string& text, const std::string& title) {
    QMessageBox::information(m_owner, QString::fromStdString(title), QString::fromStdString(text));
}

} // namespace kq
