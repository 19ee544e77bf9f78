// Texts of the ANSI code page where they meet Qt's strings.
#pragma once

#include "platform/CodePage.h"

#include <QString>

#include <string>

namespace kq {

inline QString fromAnsi(const std::string& ansi) {
    return QString::fromStdString(platform::toUtf8(ansi));
}

inline std::string toAnsi(const QString& text) {
    return platform::fromUtf8(text.toStdString());
}

} // namespace kq
