// The terminal's pictures, drawn rather than loaded: the 15 x 15 button icons and the 9 x 9 lamps
// (magenta is their see-through colour).
#pragma once

#include <QImage>

namespace kq {

enum : int {
    kIconClear = 29003,
    kIconResume = 29004,
    kIconPause = 29006,
    kIconRefresh = 29007,
    kBmpLampOn = 29002,
    kBmpLampOff = 29003
};

QImage TermIcon(int id);
QImage TermLampBitmap(bool on);

} // namespace kq
