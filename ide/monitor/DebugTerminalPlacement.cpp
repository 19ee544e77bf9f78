// The debug terminal's placements.
#include "ide/monitor/DebugTerminalPlacement.h"

namespace kq::monitor {

namespace {

PlaceRect floating(const PlacementFacts& f) {
    // Both centres use the height before the change, as the window is moved first.
    return {(f.screenWidth - f.window.width) / 2, (f.screenHeight - f.window.height) / 2, f.window.width,
            kFloatingHeight};
}

PlaceRect dockedBeside(const PlacementFacts& f) {
    return {f.main.left + f.main.width, f.main.top, f.window.width, f.main.height};
}

} // namespace

PlaceRect PlaceAtOpening(const PlacementFacts& facts, short& docked) {
    if (docked == 0)
        return floating(facts);
    if (facts.mainMaximised) {
        docked = 0;
        return floating(facts);
    }
    return dockedBeside(facts);
}

PlaceRect PlaceOnFixClick(const PlacementFacts& facts, bool checked, short& docked) {
    docked = checked ? -1 : 0;
    if (!checked)
        return {(facts.screenWidth - facts.window.width) / 2, (facts.screenHeight - kFloatingHeight) / 2,
                facts.window.width, kFloatingHeight};
    return PlaceAtOpening(facts, docked);
}

} // namespace kq::monitor
