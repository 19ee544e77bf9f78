// The pin list's two mark bitmaps: the direction toggle (203) and the group menu (206).
#pragma once

#include <QPixmap>

namespace kq {

// A 14 x 13 picture of the mark; a null pixmap for an unknown id.
QPixmap PinMarkBitmap(int id);

} // namespace kq
