// Dialog units of the engine's dialogs (Tahoma 8 point) in pixels.
#pragma once

#include <QRect>

namespace kq::edt {

inline QRect Dlu(int x, int y, int w, int h) {
    return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8);
}

} // namespace kq::edt
