// The desktop's folder browser and file manager.
#include "simulator/host/SimShellHost.h"

#include "framework/qt/FxQtText.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace kq {

std::optional<std::string> SimDesktopShell::BrowseForFolder(QWidget* owner, const std::string& title,
                                                            const std::string& start) {
    const QString chosen = QFileDialog::getExistingDirectory(
        owner, FxToQString(title), QString::fromStdString(start), QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdString();
}

void SimDesktopShell::OpenFolder(const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

} // namespace kq
