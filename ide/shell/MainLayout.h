// Where the main window's controls go for a window size, in twips (15 to a pixel).
#pragma once

namespace kq::shell {

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kMinFormWidth = 9000, kMaxFormWidth = 21000, kMinFormHeight = 5000;

struct TwipRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipRect&) const = default;
};

struct FormSize {
    int width = 0, height = 0;           // the window's outer size
    int innerWidth = 0, innerHeight = 0; // its client area
    bool minimized = false;
};

struct MainLayout {
    // The width the ladder cells are sized for: the window's, within the stored-size bounds. The
    // window itself keeps the size the window manager gives it (maximised, full screen, dragged).
    int metricsWidth = 0;
    int formHeight = 0; // the height the views are laid out for, at least kMinFormHeight
    bool placed = false;               // false for a minimised window: the controls stay put
    TwipRect tab, board, editor, mnemonic, scrollBar;
    int gaugeTop = 0;
    int ladderToolbarWidth = 0;
};

// The editor's place: below the goto boxes when they are shown, else in their room too.
TwipRect editorPlace(const TwipRect& board, bool gotoBoxesShown);

MainLayout LayoutControls(const FormSize& form, bool gotoBoxesShown);

// The stored window width the start-up restores, kept within kMinFormWidth..kMaxFormWidth.
int storedFormWidth(int twips);

} // namespace kq::shell
