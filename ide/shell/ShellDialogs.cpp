// The real message boxes and file dialogs.
#include "ide/shell/ShellDialogs.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

namespace kq::shell {

namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<std::string> chosenPath(const QString& name) {
    if (name.isEmpty())
        return std::nullopt;
    const QByteArray bytes = QFile::encodeName(name);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

QString qtFileFilter(const std::string& filter) {
    const QStringList parts = fromUtf8(filter).split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i].trimmed() + QStringLiteral(" (") + parts[i + 1].trimmed() + QStringLiteral(")");
    return out.join(QStringLiteral(";;"));
}

link::MsgResult QtShellDialogs::message(const std::string& text, const std::string& title, link::MsgIcon icon,
                                        link::MsgButtons buttons) {
    QMessageBox box(owner_);
    box.setWindowTitle(fromUtf8(title));
    box.setText(fromUtf8(text));
    box.setIcon(icon == link::MsgIcon::Information ? QMessageBox::Information
                : icon == link::MsgIcon::Warning   ? QMessageBox::Warning
                                                   : QMessageBox::NoIcon);
    if (buttons == link::MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? link::MsgResult::Yes : link::MsgResult::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return link::MsgResult::Ok;
}

link::MsgResult QtShellDialogs::askYesNoCancel(const std::string& text, const std::string& title) {
    const auto answer = QMessageBox::warning(owner_, fromUtf8(title), fromUtf8(text),
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return answer == QMessageBox::Yes  ? link::MsgResult::Yes
           : answer == QMessageBox::No ? link::MsgResult::No
                                       : link::MsgResult::Cancel;
}

std::optional<std::string> QtShellDialogs::openFile(const std::string& filter, const std::string& fileName) {
    return chosenPath(QFileDialog::getOpenFileName(owner_, QString(), QFile::decodeName(fileName.c_str()),
                                                   qtFileFilter(filter)));
}

std::optional<std::string> QtShellDialogs::saveFile(const std::string& filter, const std::string& fileName) {
    // The commands ask about an existing file themselves.
    return chosenPath(QFileDialog::getSaveFileName(owner_, QString(), QFile::decodeName(fileName.c_str()),
                                                   qtFileFilter(filter), nullptr,
                                                   QFileDialog::DontConfirmOverwrite));
}

QtShellDialogs::QtShellDialogs(QWidget* owner) : owner_(owner), printer_(std::make_unique<QPrinter>()) {}
QtShellDialogs::~QtShellDialogs() = default;

void QtShellDialogs::printerSetup() {
    QPrintDialog dialog(printer_.get(), owner_);
    dialog.exec();
}

QPrinter& QtShellDialogs::printer() {
    return *printer_;
}

void QtShellDialogs::runModal(QDialog& dialog) {
    dialog.exec();
}

} // namespace kq::shell
