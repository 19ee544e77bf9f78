// The real message boxes and file dialogs.
#include "ide/shell/ShellDialogs.h"

#include "framework/qt/FxPrintout.h"
#include "platform/qt/TitleWidth.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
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
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString caption = parts[i].trimmed();
        const QString patterns = QStringLiteral("(") + parts[i + 1].trimmed() + QStringLiteral(")");
        // Captions such as "All file(*.*)" name their patterns already; the dialog shows them once.
        out << (caption.endsWith(patterns) ? caption : caption + QLatin1Char(' ') + patterns);
    }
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
    platform::fitMessageBoxToTitle(box);
    if (buttons == link::MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? link::MsgResult::Yes : link::MsgResult::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return link::MsgResult::Ok;
}

link::MsgResult QtShellDialogs::askYesNoCancel(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::Warning, fromUtf8(title), fromUtf8(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner_);
    platform::fitMessageBoxToTitle(box);
    const auto answer = box.exec();
    return answer == QMessageBox::Yes  ? link::MsgResult::Yes
           : answer == QMessageBox::No ? link::MsgResult::No
                                       : link::MsgResult::Cancel;
}

QString QtShellDialogs::startPath(const std::string& fileName) const {
    // The program runs in its build folder; a dialog opened there would put the user's projects
    // among the intermediate files. It opens where the user last chose a file, else at home.
    const QString name = QFile::decodeName(fileName.c_str());
    if (QFileInfo(name).isAbsolute())
        return name;
    const QString folder = lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_;
    return name.isEmpty() ? folder : QDir(folder).filePath(name);
}

std::optional<std::string> QtShellDialogs::remember(const QString& chosen) {
    if (!chosen.isEmpty())
        lastFolder_ = QFileInfo(chosen).absolutePath();
    return chosenPath(chosen);
}

// The toolkit's own dialog matches a pattern in any case, so that a project saved as
// "first.KQl" is listed under "*.kql"; a desktop's native dialog would hide it on a
// case-sensitive file system.
constexpr QFileDialog::Options kFileDialogOptions = QFileDialog::DontUseNativeDialog;

std::optional<std::string> QtShellDialogs::openFile(const std::string& filter, const std::string& fileName) {
    return remember(QFileDialog::getOpenFileName(owner_, QString(), startPath(fileName), qtFileFilter(filter),
                                                 nullptr, kFileDialogOptions));
}

std::optional<std::string> QtShellDialogs::saveFile(const std::string& filter, const std::string& fileName) {
    // The commands ask about an existing file themselves.
    return remember(QFileDialog::getSaveFileName(owner_, QString(), startPath(fileName), qtFileFilter(filter),
                                                 nullptr,
                                                 kFileDialogOptions | QFileDialog::DontConfirmOverwrite));
}

QtShellDialogs::QtShellDialogs(QWidget* owner) : owner_(owner), printer_(std::make_unique<QPrinter>()) {}
QtShellDialogs::~QtShellDialogs() = default;

bool QtShellDialogs::printerSetup(const std::string& pdfPath) {
    bool accepted = false;
    {
        const FxPrintoutFile pdf(*printer_, pdfPath);
        QPrintDialog dialog(printer_.get(), owner_);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    printerChosen_ = printerChosen_ || accepted;
    return accepted;
}

QPrinter& QtShellDialogs::printer() {
    return *printer_;
}

bool QtShellDialogs::printerChosen() {
    return printerChosen_ || !QPrinterInfo::defaultPrinterName().isEmpty();
}

void QtShellDialogs::resetPrinter() {
    printer_ = std::make_unique<QPrinter>();
    printerChosen_ = false;
}

void QtShellDialogs::runModal(QDialog& dialog) {
    dialog.exec();
}

} // namespace kq::shell
