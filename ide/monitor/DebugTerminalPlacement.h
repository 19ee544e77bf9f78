// Where the debug terminal goes: floating, centred on the screen at a fixed height, or docked
// against the right edge of the main window with its top and height.
#pragma once

namespace kq::monitor {

struct PlaceRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const PlaceRect&) const = default;
};

struct PlacementFacts {
    PlaceRect window; // the terminal window now
    PlaceRect main;   // the main window's outer rectangle
    bool mainMaximised = false;
    int screenWidth = 0, screenHeight = 0;
};

// 7000 twips.
inline constexpr int kFloatingHeight = 7000 / 15;

// At opening. `docked` is the IDE's flag (-1 docked, 0 floating); a maximised main window
// leaves no room beside it, so the terminal floats and the flag drops to 0.
PlaceRect PlaceAtOpening(const PlacementFacts& facts, short& docked);
// After a click of "Fix Right Side"; the flag follows the box, and drops to 0 as above.
PlaceRect PlaceOnFixClick(const PlacementFacts& facts, bool checked, short& docked);

} // namespace kq::monitor
