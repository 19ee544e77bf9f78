// The watch window's rows.
#include "ide/monitor/WatchLines.h"

#include "ide/ladder/LadderText.h"

#include <cstdio>

namespace kq::monitor {

namespace {

// Lays out and draws the watch window's rows. For each visible row the drawer works out a RAM
// address, waits for the word, and formats the two reply bytes from LinkState as hex plus decimal
// or bits. Timers and counters need a second read for their contact state, which overwrites those
// same reply bytes.
std::string hex4(std::int32_t v) {
    char buf[16];
    // The zeros pad short values and the last four digits are kept: 31 gives 00001F, then 001F; -1
    // gives FFFF.
    std::snprintf(buf, sizeof buf, "0000%X", static_cast<unsigned>(v));
    const std::string s(buf);
    return s.substr(s.size() - 4);
}

std::string bits(unsigned char b) {
    std::string s;
    for (int k = 7; k >= 0; --k)
        s += (b >> k & 1) ? '1' : '0';
    return s;
}

} // namespace

// The area indexes the table unchecked. An M row shows one word of 16 relays, so 2048 relays make
// 128 rows.
int watchRowCount(int area, const MonitorRamMap& map) {
    switch (kWatchAreas[static_cast<std::size_t>(area)].letter) {
    case 'D':
        return map.DCount;
    case 'T':
        return map.TCount;
    case 'C':
        return map.CCount;
    case 'P':
        return 8;
    case 'M':
        return map.MCount / 16;
    default:
        return map.YCount;
    }
}

std::uint16_t watchRowAddress(int area, const MonitorRamMap& map, int row) {
    // The bases must keep the order of kWatchAreas. Rows are two bytes apart: with DBase 2160, D10
    // is at 2180.
    const int base = std::array<int, 6>{map.DBase, map.TValueBase, map.CValueBase,
                                        map.PBase, map.MBase,      map.YBase}[static_cast<std::size_t>(area)];
    return ramAddress(base, 2 * row);
}

std::string watchRowText(int area, int row, unsigned char low, unsigned char high) {
    const WatchAreaInfo& info = kWatchAreas[static_cast<std::size_t>(area)];
    const std::int32_t value = ladder::BytesToWord(low, high);
    std::string text = std::string(info.label) + std::to_string(row) + " =     " + hex4(value) + "      ";
    // The high byte goes first to match the header's FEDCBA98 76543210.
    if (info.letter == 'P' || info.letter == 'M')
        return text + bits(high) + "   " + bits(low) + " ";
    return text + std::to_string(value);
}

std::string watchStateText(int row, unsigned char stateLow) {
    return (stateLow >> (row % 8) & 1) ? "ON" : "OFF";
}

ReadResult WatchDrawer::drawArea(int area, int topRow, WatchSurface& surface) {
    const MonitorRamMap& map = c_.map();
    const char letter = kWatchAreas[static_cast<std::size_t>(area)].letter;
    if (letter == 'Y' && map.YCount == 0)
        return ReadResult::Ok;
    const int h = surface.rowHeight();
    surface.band(0, std::string(kWatchAreas[static_cast<std::size_t>(area)].header));
    const auto& link = c_.state();
    const int rows = watchRowCount(area, map);
    for (int i = std::max(topRow, 0); i < rows; ++i) {
        const ReadResult r = reads_.readWord(watchRowAddress(area, map, i));
        if (r != ReadResult::Ok)
            return r;
        // The header fills band 0, so the top row starts one row height down.
        const int y = (i - topRow + 1) * h;
        std::string text = watchRowText(area, i, link.ReplyLow, link.ReplyHigh);
        // Printed before the state read, so the value shows even if that read fails.
        surface.band(y, text);
        if (letter == 'T' || letter == 'C') {
            const int stateBase = letter == 'T' ? map.TStateBase : map.CStateBase;
            // Eight contacts share a byte: T10 is bit 2 of byte 1.
            const ReadResult s = reads_.readWord(ramAddress(stateBase, i / 8));
            if (s != ReadResult::Ok)
                return s;
            surface.band(y, text + "       " + watchStateText(i, link.ReplyLow));
        }
        if (y + h > surface.height())
            break;
    }
    return ReadResult::Ok;
}

} // namespace kq::monitor
