// The watch window's six areas (D, T, C, P, M, Y): their rows, the word each row reads, the row
// texts, and the drawing of one area from its top row with one read per row.
#pragma once

#include "ide/monitor/MonitorReads.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kq::monitor {

struct WatchAreaInfo {
    char letter;
    std::string_view caption; // the tab's caption
    std::string_view header;
    std::string_view label; // row i is labelled label + i
};

inline constexpr std::array<WatchAreaInfo, 6> kWatchAreas = {{
    {'D', "  D  ", "               HEX       DEC ", "  D"},
    {'T', "  T  ", "               HEX       DEC ", "  T"},
    {'C', "  C  ", "               HEX       DEC ", "  C"},
    {'P', "  P  ", "                 HEX       FEDCBA98  76543210", "  WP"},
    {'M', "  M  ", "                 HEX       FEDCBA98  76543210", "  WM"},
    {'Y', "  Y  ", "                 HEX       DEC ", "  Y"},
}};

// Area index 0..5 of kWatchAreas.
int watchRowCount(int area, const MonitorRamMap& map);
std::uint16_t watchRowAddress(int area, const MonitorRamMap& map, int row);
// The text of a row from its reply bytes; for T and C without the contact state.
std::string watchRowText(int area, int row, unsigned char low, unsigned char high);
// "ON" or "OFF" from the byte of the contact bits.
std::string watchStateText(int row, unsigned char stateLow);

// The picture the rows are printed in: one band per row of text.
class WatchSurface {
public:
    virtual ~WatchSurface() = default;
    virtual int rowHeight() const = 0; // the height of "A" + 80 twips
    virtual int height() const = 0;
    // Fills the band from y to y + row height in white and prints the text at its left.
    virtual void band(int y, const std::string& text) = 0;
};

class WatchDrawer {
public:
    WatchDrawer(MonitorContext& ctx, MonitorReads& reads) : c_(ctx), reads_(reads) {}

    // Draws the area from its top row down until the picture is full, the rows end or a read
    // fails (then the rows below keep their earlier text). Returns the failure, or Ok.
    ReadResult drawArea(int area, int topRow, WatchSurface& surface);

private:
    MonitorContext& c_;
    MonitorReads& reads_;
};

} // namespace kq::monitor
