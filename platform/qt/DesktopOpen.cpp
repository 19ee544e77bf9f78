// Opening with the desktop's program, through QDesktopServices.
#include "platform/qt/DesktopOpen.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace kq::platform {

// Hands a file or address to the desktop as a URL; an empty string is refused first.
bool openWithDesktop(const std::string& fileOrUrl) {
    if (fileOrUrl.empty())
        return false;
    const QString text = QString::fromStdString(fileOrUrl);
    // The "://" may stand anywhere in the text, so a path containing it is also parsed as an
    // address.
    const QUrl url = text.contains("://") ? QUrl(text) : QUrl::fromLocalFile(text);
    return QDesktopServices::openUrl(url);
}

} // namespace kq::platform
