// Dialog units of the engine's dialogs (Tahoma 8 point) in pixels.
#pragma once

#include <QRect>

namespace kq::edt {

inline QRect Dlu(int x, int y, int w, int h) {
    return QRect(x * 7 / 4, y * 15 / 8, w * 7 / 4, h * 15 / 8);
}

} // namespace kq::edt
