// The ladder options dialog's rules: the line-space slider and the line space, the monitor speed
// and its poll interval.
#pragma once

namespace kq {

// The slider shows Csai / 60 - 5; a value below 3 becomes 3 and gives Csai = value * 60 + 300.
inline int lineSpaceSliderValue(int csai) {
    return csai / 60 - 5;
}
inline int lineSpaceSliderClamp(int value) {
    return value < 3 ? 3 : value;
}
inline int csaiFromSlider(int value) {
    return lineSpaceSliderClamp(value) * 60 + 300;
}
// The ladder monitor polls every MonSpeed * 100 + 100 ms.
inline int monitorIntervalMs(int monSpeed) {
    return monSpeed * 100 + 100;
}
// [Setup] "Csai" below 150 reads as 150.
inline int correctedCsai(int csai) {
    return csai < 150 ? 150 : csai;
}

} // namespace kq
