// Shell open through the desktop services.
#include "ide/shell/ShellOpen.h"

#include <QDesktopServices>
#include <QUrl>

namespace kq::shell::FileManage {

int ShellOpen(const std::string& document, int, const std::string&, const std::string&,
              const std::string& verb) {
    if (verb != "open" || document.empty())
        return 0;
    return QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(document))) ? -1 : 0;
}

} // namespace kq::shell::FileManage
