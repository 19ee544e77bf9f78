// The main window's layout rules.
#include "ide/shell/MainLayout.h"

#include <algorithm>

namespace kq::shell {

// The layout is pure arithmetic on the window size: the tab is derived from the form, the board
// from the tab, and the editor, mnemonic view and scroll bar from the board, so the order of the
// steps matters.
TwipRect editorPlace(const TwipRect& board, bool gotoBoxesShown) {
    if (gotoBoxesShown)
        return {board.left, 1280, board.width, board.height - 300};
    return {board.left, 780, board.width, board.height + 280};
}

MainLayout LayoutControls(const FormSize& form, bool gotoBoxesShown) {
    MainLayout out;
    out.metricsWidth = storedFormWidth(form.width);
    out.formHeight = form.height;
    if (form.minimized)
        return out;
    out.placed = true;
    // At the minimum of 5000 the tab is 3400 high, the board 2600 and the scroll bar 2190, so no
    // height turns negative.
    out.formHeight = std::max(form.height, kMinFormHeight);
    out.tab = {0, 390, form.innerWidth, out.formHeight - 1600};
    out.board = {170, 1020, out.tab.width - 310, out.tab.height - 800};
    out.editor = editorPlace(out.board, gotoBoxesShown);
    out.mnemonic = {out.board.left, 780, out.board.width, out.board.height + 280};
    out.gaugeTop = form.innerHeight - 260;
    out.scrollBar = {out.board.width - 310, 345, 255, out.board.height - 410};
    out.ladderToolbarWidth = out.tab.width - 200;
    return out;
}

int storedFormWidth(int twips) {
    return std::clamp(twips, kMinFormWidth, kMaxFormWidth);
}

} // namespace kq::shell
