// The face the input line, its candidate box and its tooltip are drawn in.
#pragma once

#include <QFont>

namespace kq {

// Tahoma where it is installed; the system's sans-serif face stands in for it elsewhere.
inline QFont DrlistFont(int pointSize) {
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize);
    return font;
}

} // namespace kq
